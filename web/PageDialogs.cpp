#include "web/PageDialogs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "platform/RegularFile.h"
#include "web/PageBridge.h"

namespace web {

namespace {

// Where a save is written, in memory; the name the user is offered is the file's own.
const char kSaveFolder[] = "/saves";
const char kSaveName[] = "curvemill.png";
// Far beyond any picture of the plot (500 by 500 RGBA, stored) and the check that the whole file was read.
constexpr std::size_t kLargestSave = 64u << 20;

std::string SavePath() { return std::string(kSaveFolder) + "/" + kSaveName; }

}  // namespace

PageDialogs::PageDialogs(std::string title, PageOutput& out) : title_(std::move(title)), out_(out) {
    mkdir(kSaveFolder, 0700);
}

std::string PageDialogs::RequestFile(const std::string&, const std::string&, bool save, const std::string&) {
    // The program only ever saves; a second request in one frame is refused like a cancel.
    if (!save || saveAsked_) return "";
    saveAsked_ = true;
    unlink(SavePath().c_str());
    out_.Hold();
    return SavePath();
}

void PageDialogs::Notify(const std::string& text, bool) {
    messageOpen_ = true;
    page::ShowMessage(title_, text);
}

void PageDialogs::HandOverSave() {
    if (!saveAsked_) return;
    saveAsked_ = false;
    std::vector<std::string> lines = out_.Release();
    std::optional<std::string> bytes = plat::ReadRegularFile(SavePath(), kLargestSave);
    unlink(SavePath().c_str());
    // Nothing written (the writer failed): nothing to offer and nothing to say.
    if (!bytes) return;
    handingOver_.push_back(std::move(lines));
    page::HandOverFile(*bytes, kSaveName);
}

void PageDialogs::SaveSettled(bool handedOver) {
    if (handingOver_.empty()) return;
    std::vector<std::string> lines = std::move(handingOver_.front());
    handingOver_.erase(handingOver_.begin());
    if (!handedOver) return;
    for (std::string& line : lines) out_.Line(std::move(line));
}

}  // namespace web
