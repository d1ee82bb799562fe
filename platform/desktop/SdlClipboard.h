#pragma once
// The system clipboard (the X11 CLIPBOARD selection) through SDL, as UTF-8 text. SDL serves
// requests from other programs only while the event pump runs (SdlInput::Poll).
#include "platform/Services.h"

namespace plat {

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
