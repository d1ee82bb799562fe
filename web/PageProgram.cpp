/*
 * Builds the page's one program and keeps it in a global that the page's events reach through
 * Current.
 */
#include "web/PageProgram.h"

#include <utility>

namespace web {

namespace {

std::unique_ptr<PageProgram> g_program;

}  // namespace

// Members are built in their declared order, so the executor, output, clipboard and application
// each exist before the member given them.
PageProgram::PageProgram(std::vector<std::string> args)
    : executor(1000, 500),
      canvas(executor),
      dialogs(app::kTitle, out),
      clipboards(clipboard),
      platform{canvas, input, clock, out, dialogs, clipboards, std::move(args)},
      application(std::make_unique<app::App>(platform)),
      loop(*application, clock, executor, input, dialogs, clipboard) {}

void PageProgram::Start(std::vector<std::string> args) {
    g_program = std::make_unique<PageProgram>(std::move(args));
    g_program->loop.Start();
}

PageProgram* PageProgram::Current() { return g_program.get(); }

}  // namespace web
