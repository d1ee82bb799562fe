#pragma once
// The small services of the desktop platform: SDL's millisecond clock, standard output lines, and
// the system clipboard (the X11 CLIPBOARD selection) through SDL.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Services.h"

namespace plat {

// SDL's millisecond tick counter and sleep. SDL must be initialised (any subsystem).
class SdlClock : public Clock {
public:
    std::uint32_t Millisecs() override;
    void Delay(int ms) override;
};

// Diagnostic lines on the process's standard output, each ended by CR LF and flushed at once so
// a reader on a pipe sees it while the program runs.
class StdOutput : public Output {
public:
    void Line(const std::string& utf8) override;
};

// SDL answers other programs' requests for the clipboard only while its event pump runs
// (SdlInput::Poll), that is, between frames.
class SdlClipboard : public Clipboard {
public:
    void Clear() override;
    void SetText(const std::string& utf8) override;
    std::string Text() override;
};

// Hands out clipboards once SDL's video subsystem runs; before that there is no clipboard.
class SdlClipboardFactory : public ClipboardFactory {
public:
    std::unique_ptr<Clipboard> Create() override;
};

}  // namespace plat
