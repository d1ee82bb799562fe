#pragma once
// The modal system dialogs, shown with GTK 3 while SDL owns the program's window. GTK is started
// on the first dialog only, so a run that never opens one never loads it; it is told to leave the
// process locale alone so number formatting stays the C locale's.
#include <cstddef>
#include <string>

#include "platform/Services.h"

struct SDL_Window;
typedef struct _GtkWidget GtkWidget;  // as <gtk/gtk.h> declares it

namespace plat {

class GtkDialogs : public Dialogs {
public:
    // `title` captions every message box; `window` gets the keyboard back after each dialog.
    GtkDialogs(std::string title, SDL_Window* window);

    // Returns the chosen path, or "" when cancelled or when GTK cannot start. A dialog that
    // cannot be shown for lack of room to open files is not started (GTK would end the process
    // at the first file it cannot open); one line on standard error says so.
    std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& path) override;
    // Falls back to standard error when GTK cannot start.
    void Notify(const std::string& text, bool serious) override;

private:
    bool GtkReady();
    // Whether a dialog can open the files it needs; says why not on standard error.
    bool RoomForDialog() const;
    // Descriptors a dialog may need at once (theme, icons, fonts, the folder listed). A save
    // dialog was seen to need 5 beyond the program's own; the rest is margin.
    static constexpr std::size_t kDialogDescriptors = 32;
    // Takes a dialog that gtk_dialog_run returned from off the screen and hands the keyboard
    // back. Destroying it (a file chooser takes tens of milliseconds) waits for the next dialog,
    // so that what the user chose is acted on first.
    void Dismiss(GtkWidget* dialog);
    void DestroyDismissed();

    std::string title_;
    SDL_Window* window_;
    GtkWidget* dismissed_ = nullptr;
    enum class Gtk { NotTried, Ready, Unavailable } gtk_ = Gtk::NotTried;
};

}  // namespace plat
