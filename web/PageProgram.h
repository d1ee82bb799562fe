#pragma once
// The program running in the page: its platform objects and the application, made once at start-up
// and kept for the page's life. The page's events reach them through Current().
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Platform.h"
#include "gfx/RetainedCanvas.h"
#include "web/PageDialogs.h"
#include "web/PageExecutor.h"
#include "web/PageInput.h"
#include "web/PageLoop.h"
#include "web/PageServices.h"

namespace web {

struct PageProgram {
    explicit PageProgram(std::vector<std::string> args);
    // Makes the program and starts its frames.
    static void Start(std::vector<std::string> args);
    // The program, or nullptr before it started.
    static PageProgram* Current();

    PageExecutor executor;
    // Without a pacer: the browser paces the frames (web/PageLoop.h).
    gfx::RetainedCanvas canvas;
    PageInput input;
    PageClock clock;
    PageOutput out;
    PageDialogs dialogs;
    PageClipboardBridge clipboard;
    PageClipboardFactory clipboards;
    plat::Platform platform;
    std::unique_ptr<app::App> application;
    PageLoop loop;
};

}  // namespace web
