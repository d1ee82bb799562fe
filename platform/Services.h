#pragma once
// The small platform services besides drawing and input: the clock, standard output lines,
// the system dialogs and the system clipboard. Each is an interface so that tests run whole
// frames with fakes and no window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t Millisecs() = 0;  // the system millisecond clock, 32 bits, wrapping
    virtual void Delay(int ms) = 0;         // sleeps; never spins
    // The processor time the calling thread has used, in microseconds: a measure of its own
    // work that neither sleeping nor the machine's other load stretches.
    virtual std::uint64_t ThreadMicros() = 0;
};

// Diagnostic lines on standard output: UTF-8, each ended by CR LF, each reaching a reader whole
// or not at all. Taken by value, so that a long line (a pasted text) can be handed over without a
// copy; a line that cannot be held is dropped, never thrown back.
class Output {
public:
    virtual ~Output() = default;
    virtual void Line(std::string utf8) = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal file dialog. `filter` is "Name:ext;ext" (for instance "Image File:png").
    // `path` is split at its last slash or backslash into the folder to open and a proposed name.
    // Returns the chosen full path, or the empty text when cancelled.
    virtual std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                                    const std::string& path) = 0;
    // A modal message box captioned with the application title, with one OK button.
    virtual void Notify(const std::string& text, bool serious) = 0;
};

// The system clipboard as plain UTF-8 text.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Makes `utf8` the clipboard's text, the empty text too. False when it cannot be offered
    // whole to other programs; the clipboard then keeps what it held.
    virtual bool SetText(const std::string& utf8) = 0;
    // Empty when the clipboard holds no text; nothing when its text could not be read (an owner
    // that does not answer in time, a transfer that breaks off, a text too large to hold).
    virtual std::optional<std::string> Text() = 0;
};

// Creates the clipboard object when the program first needs it; may return nullptr when the
// system clipboard cannot be opened.
class ClipboardFactory {
public:
    virtual ~ClipboardFactory() = default;
    virtual std::unique_ptr<Clipboard> Create() = 0;
};

}  // namespace plat
