#pragma once
// The small services of the desktop platform: SDL's millisecond clock, standard output lines, and
// the system clipboard (the X11 CLIPBOARD selection, or SDL's clipboard on other video drivers).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/LineQueue.h"
#include "platform/Services.h"

struct SDL_Window;

namespace plat {

class X11SelectionOwner;

// SDL's millisecond tick counter and sleep. SDL must be initialised (any subsystem).
class SdlClock : public Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int ms) override;
    std::uint64_t ThreadMicros() override;
};

// Diagnostic lines on the process's standard output, each ended by CR LF. A line is written at
// once as far as the output takes it; the rest waits, whole lines in order, and Flush, called
// every frame, writes on (LineQueue.h: nothing waits for a reader, no reader ever gets part of a
// line followed by another). At the end the program gives a slow reader a second to take what
// still waits.
class StdOutput : public Output {
public:
    StdOutput();
    ~StdOutput() override;
    void Line(std::string utf8) override;
    void Flush();
    // Whether lines wait for the reader to take them.
    bool Waiting() const { return queue_.Waiting() > 0; }

private:
    LineQueue queue_;
};

// The clipboard for the program's window. On X11 the program offers its own texts itself
// (X11SelectionOwner.h, answering between frames, through SdlClipboardFactory::Serve) and reads
// other programs' texts directly (X11Selection.h); on other video drivers SDL does both.
class SdlClipboard : public Clipboard {
public:
    SdlClipboard(SDL_Window* window, X11SelectionOwner* owner) : window_(window), owner_(owner) {}
    bool SetText(const std::string& utf8) override;
    std::optional<std::string> Text() override;

private:
    SDL_Window* window_;
    X11SelectionOwner* owner_;  // nullptr when the window is not an X11 one, or no connection
};

// Hands out clipboards once SDL's video subsystem runs; before that there is no clipboard.
class SdlClipboardFactory : public ClipboardFactory {
public:
    explicit SdlClipboardFactory(SDL_Window* window);
    ~SdlClipboardFactory() override;
    std::unique_ptr<Clipboard> Create() override;
    // Answers other programs' requests for the program's own clipboard text; called every frame.
    void Serve();
    // The owner's connection, readable when another program asks something (-1: none), and
    // whether requests read already wait for the next Serve.
    int Descriptor() const;
    bool Backlog() const;

private:
    SDL_Window* window_;
    std::unique_ptr<X11SelectionOwner> owner_;
};

}  // namespace plat
