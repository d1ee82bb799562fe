#pragma once
// The process's standard descriptors, made safe for a program that must never stop because of
// where its output goes: a descriptor closed at launch, a reader that went away, a pipe that
// nobody empties.

namespace plat {

// Call first thing in main, before anything opens a file or a connection. Descriptors 0 to 2
// that are closed get /dev/null, so that nothing else (the X connection) lands on them and
// receives the program's output; SIGPIPE is ignored, so a write to a reader that has gone away
// fails instead of ending the process; output pipes become non-blocking (see below), so that a
// write never waits for a reader (LineQueue.h keeps what a pipe cannot take yet).
void SecureStandardStreams();

// Gives `fd`, when it is a pipe, a non-blocking open file of its own for the same pipe, so that
// the process that handed the pipe over (a shell) keeps its blocking one. Other descriptors
// (terminals, files) are left as they are.
void MakePipeWritesNonBlocking(int fd);

}  // namespace plat
