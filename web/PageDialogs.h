#pragma once
// The modal dialogs in the browser. The program asks for them in the middle of a frame and waits
// for the answer; a page cannot wait for its user, so the answers are given at once and the rest
// happens after the frame:
// - a save is answered with a path in the program's in-memory file system. The program writes
//   its PNG there with its own writer and prints "Saved" as it does on the desktop; after the
//   frame the page offers the file to the user (a save picker, or a download) and the lines the
//   program printed after asking, "Saved", are printed once the file is handed over, or dropped
//   when it is not (cancelled, refused, a name not ending in .png);
// - a message is shown in a modal box on the page, and the frames wait until its OK is pressed.
#include <string>
#include <vector>

#include "platform/Services.h"
#include "web/PageServices.h"

namespace web {

class PageDialogs : public plat::Dialogs {
public:
    PageDialogs(std::string title, PageOutput& out);

    std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& path) override;
    void Notify(const std::string& text, bool serious) override;

    // ---- after the frame ----
    // Offers the file a save in this frame wrote, if it wrote one.
    void HandOverSave();
    // The page handed the file over, or not.
    void SaveSettled(bool handedOver);
    bool MessageOpen() const { return messageOpen_; }
    void MessageClosed() { messageOpen_ = false; }

private:
    std::string title_;
    PageOutput& out_;
    bool saveAsked_ = false;
    bool messageOpen_ = false;
    // The lines of saves being handed over, oldest first.
    std::vector<std::vector<std::string>> handingOver_;
};

}  // namespace web
