#pragma once
// The calls from the program into its page (web/page.js), in one place. Each forwards to the
// page's object of the same purpose; none waits for the user.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Rect.h"

namespace web::page {

// Copies the given rectangles of an RGBA picture (rows top to bottom) into the page's canvas.
void Present(const std::uint8_t* rgba, int width, int height, const std::vector<gfx::Rect>& areas);
// One output line: the browser's console and the page's log.
void PrintLine(const std::string& utf8);
// Shows the modal message box; the page calls cm_message_closed when its OK is pressed.
void ShowMessage(const std::string& title, const std::string& text);
// Offers a file the program wrote to the user: a save picker where the browser has one, a
// download elsewhere. The page calls cm_save_settled with whether the file was handed over.
void HandOverFile(const std::string& bytes, const std::string& suggestedName);
void SetTitle(const std::string& title);
// The program ended (Escape): the page says so and how to start it again.
void ProgramEnded();
// The program stopped on an error it cannot go on from.
void ProgramFailed(const std::string& why);

}  // namespace web::page
