// The program's entry: opens the window, builds the real platform around it, and hands it to
// the application, which runs until Escape or the close button.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/App.h"
#include "gfx/RetainedCanvas.h"
#include "platform/DescriptorHeadroom.h"
#include "platform/FileSave.h"
#include "platform/FramePacer.h"
#include "platform/StandardStreams.h"
#include "desktop/WindowIcon.h"
#include "desktop/GlExecutor.h"
#include "desktop/GtkDialogs.h"
#include "desktop/SdlInput.h"
#include "desktop/SdlServices.h"
#include "desktop/Window.h"

namespace {

int RunPlotter(int argc, char** argv) {
    std::string error;
    std::unique_ptr<plat::Window> window = plat::Window::Open(app::kTitle, 1000, 500, error);
    if (!window) {
        std::fprintf(stderr, "curvemill: %s\n", error.c_str());
        return 1;
    }
    window->SetIcon(plat::LoadWindowIcon());
    plat::SdlClock clock;
    plat::GlExecutor executor(*window);
    plat::FramePacer pacer(clock, 60);
    gfx::RetainedCanvas canvas(executor, &pacer);
    plat::SdlInput input(window->Handle());
    plat::StdOutput out;
    plat::GtkDialogs dialogs(app::kTitle, window->Handle());
    plat::SdlClipboardFactory clipboards(window->Handle());
    input.AddChore([&clipboards] { clipboards.Serve(); },
                   [&clipboards] { return plat::SdlInput::WakeOn{clipboards.Descriptor(), POLLIN, clipboards.Backlog()}; });
    input.AddChore([&out] { out.Flush(); },
                   [&out] { return plat::SdlInput::WakeOn{out.Waiting() ? STDOUT_FILENO : -1, POLLOUT, false}; });
    plat::Platform platform{canvas, input, clock, out, dialogs, clipboards,
                            std::vector<std::string>(argv, argv + argc)};

    auto application = std::make_unique<app::App>(platform);
    return application->Run();
}

}  // namespace

int main(int argc, char** argv) {
    plat::SecureStandardStreams();
    plat::RaiseOpenFileLimit();
    // A save past `ulimit -f` fails like a full disk instead of ending the program.
    plat::FailWritesPastTheSizeLimit();
    // Memory running out anywhere else than in a paste or a copy, which are refused where they
    // happen (the first frame's drawing buffers, say), ends the program with one clear line, as a
    // missing display does, rather than an abort.
    try {
        return RunPlotter(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "curvemill: out of memory\n");
        return 1;
    }
}
