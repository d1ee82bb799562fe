#pragma once
// The window's content can be lost behind the program's back: another window (a dialog) covered
// it, it was hidden or restored, its focus changed. Whoever learns of it calls MarkScreenDamaged;
// the drawing layer then presents its next frame even when that frame is the same as the last.
namespace plat {

void MarkScreenDamaged();
// Grows by one (at least) with every mark; a reader compares it with the count it saw last.
unsigned ScreenDamageCount();

}  // namespace plat
