#include "desktop/GtkDialogs.h"

#include <SDL.h>
#include <signal.h>

#include <cstdio>
#include <utility>

#include "platform/DescriptorHeadroom.h"
#include "platform/FileRequest.h"
#include "desktop/GtkLibrary.h"
#include "desktop/ScreenDamage.h"

namespace plat {

namespace {

// Set once GTK has started; nothing below runs before that.
const GtkLibrary* gtk = nullptr;

// GTK labels and titles must be UTF-8; text from elsewhere is repaired rather than refused.
std::string ValidUtf8(const std::string& text) {
    gchar* valid = gtk->g_utf8_make_valid(text.c_str(), -1);
    std::string out(valid);
    gtk->g_free(valid);
    return out;
}

std::string CurrentFolder() {
    gchar* cwd = gtk->g_get_current_dir();
    std::string out(cwd);
    gtk->g_free(cwd);
    return out;
}

// Without a window manager nobody gives a new window the keyboard; take it once it is on screen.
// (gtk_window_present only managed this for the first dialog of a run.)
gboolean FocusWhenMapped(GtkWidget* widget, GdkEvent*, gpointer) {
    if (GdkWindow* window = gtk->gtk_widget_get_window(widget))
        gtk->gdk_window_focus(window, GDK_CURRENT_TIME);
    return FALSE;
}

void MakeModalOnTop(GtkWidget* dialog) {
    gtk->gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk->gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk->gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk->g_signal_connect_data(dialog, "map-event", G_CALLBACK(FocusWhenMapped), nullptr, nullptr, GConnectFlags(0));
}

void AddFilters(GtkFileChooser* chooser, const std::string& filter) {
    for (const FileFilter& f : ParseFileFilters(filter)) {
        GtkFileFilter* gtkFilter = gtk->gtk_file_filter_new();
        gtk->gtk_file_filter_set_name(gtkFilter, ValidUtf8(f.name).c_str());
        for (const std::string& ext : f.extensions)
            gtk->gtk_file_filter_add_pattern(gtkFilter, ext == "*" ? "*" : ("*." + ext).c_str());
        gtk->gtk_file_chooser_add_filter(chooser, gtkFilter);  // the chooser takes the reference
    }
}

void OpenAt(GtkFileChooser* chooser, const std::string& path, bool save) {
    const FileRequestStart start = SplitRequestPath(path);
    const std::string cwd = CurrentFolder();
    std::string folder = start.folder.empty() ? cwd : start.folder;
    if (!gtk->g_path_is_absolute(folder.c_str())) {
        gchar* absolute = gtk->g_build_filename(cwd.c_str(), folder.c_str(), nullptr);
        folder = absolute;
        gtk->g_free(absolute);
    }
    if (!gtk->g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR) ||
        !gtk->gtk_file_chooser_set_current_folder(chooser, folder.c_str()))
        gtk->gtk_file_chooser_set_current_folder(chooser, cwd.c_str());
    if (save && !start.name.empty())
        gtk->gtk_file_chooser_set_current_name(chooser, ValidUtf8(start.name).c_str());
}

// SDL turns SIGINT and SIGTERM into a quit request that the frame loop reads, but while a modal
// dialog runs its own loop nobody reads it, and a desktop logout would wait for a dialog nobody
// sees. For as long as a dialog is open the signals answer it as cancelled instead; once it is
// gone SDL's handlers are back and the quit request is handed on to the frame loop.
class CancelOnSignals {
public:
    explicit CancelOnSignals(GtkWidget* dialog) : dialog_(dialog) {
        for (int i = 0; i < kCount; ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            sources_[i] = gtk->g_unix_signal_add(kSignals[i], &CancelOnSignals::Received, this);
        }
    }
    ~CancelOnSignals() {
        for (int i = 0; i < kCount; ++i) {
            if (sources_[i]) gtk->g_source_remove(sources_[i]);
            // GLib resets a signal to its default action when its last source goes; SDL's
            // handler is what was there before.
            sigaction(kSignals[i], &previous_[i], nullptr);
        }
        if (received_) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    CancelOnSignals(const CancelOnSignals&) = delete;
    CancelOnSignals& operator=(const CancelOnSignals&) = delete;

private:
    static gboolean Received(gpointer self) {
        auto* guard = static_cast<CancelOnSignals*>(self);
        guard->received_ = true;
        gtk->gtk_dialog_response(GTK_DIALOG(guard->dialog_), GTK_RESPONSE_CANCEL);
        return G_SOURCE_CONTINUE;
    }

    static constexpr int kCount = 2;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM};
    GtkWidget* dialog_;
    guint sources_[kCount] = {};
    struct sigaction previous_[kCount] = {};
    bool received_ = false;
};

// Runs a modal dialog; the signals' handlers are only borrowed while it runs, so none can reach a
// dialog that is being destroyed.
int RunCancellable(GtkWidget* dialog) {
    CancelOnSignals signals(dialog);
    return gtk->gtk_dialog_run(GTK_DIALOG(dialog));
}

// GTK's file chooser records every file it saves in the user's recent-files list. This program
// writes nothing but the files the user asks for, so the default recent-files manager never
// writes its list; what it reads stays untouched. (Switching recent files off through GTK's
// settings instead makes GTK write an empty list over the user's.)
void KeepRecentFilesUnwritten() {
    auto* recent = static_cast<GtkRecentManagerClass*>(gtk->g_type_class_ref(gtk->gtk_recent_manager_get_type()));
    recent->changed = [](GtkRecentManager*) {};
    // The class reference is kept for the rest of the run, so the change stays.
}

// A button activated from the keyboard (Enter on a dialog's default button) is shown pressed for a
// quarter of a second before it acts. A save went through that twice: Enter reaches the chooser's
// Save button, and once the chooser has checked the name it activates that button again, so every
// save waited half a second for nothing (and a replacement a quarter more, on the question's
// Replace). Here an activated button acts at once, as a click on it does. Set before any button
// is made, so every kind of button inherits it.
void ActivateButtonsAtOnce() {
    auto* buttons = static_cast<GtkButtonClass*>(gtk->g_type_class_ref(gtk->gtk_button_get_type()));
    buttons->activate = [](GtkButton* button) { gtk->gtk_button_clicked(button); };
    // The class reference is kept for the rest of the run, so the change stays.
}

}  // namespace

GtkDialogs::GtkDialogs(std::string title, SDL_Window* window)
    : title_(std::move(title)), window_(window) {}

bool GtkDialogs::GtkReady() {
    if (gtk_ == Gtk::NotTried) {
        const char* why = "";
        gtk = LoadGtk(&why);
        if (!gtk) {
            gtk_ = Gtk::Unavailable;
            std::fprintf(stderr, "GTK 3 could not be loaded (%s): no dialogs\n", why);
            return false;
        }
        // Before gtk_init, or GTK switches LC_NUMERIC to the user's locale and "%#.9g" may
        // start printing decimal commas.
        gtk->gtk_disable_setlocale();
        gtk_ = gtk->gtk_init_check(nullptr, nullptr) ? Gtk::Ready : Gtk::Unavailable;
        if (gtk_ == Gtk::Unavailable) std::fprintf(stderr, "GTK could not start: no dialogs\n");
        if (gtk_ == Gtk::Ready) {
            KeepRecentFilesUnwritten();
            ActivateButtonsAtOnce();
        }
    }
    return gtk_ == Gtk::Ready;
}

void GtkDialogs::DestroyDismissed() {
    if (dismissed_) gtk->gtk_widget_destroy(std::exchange(dismissed_, nullptr));
}

void GtkDialogs::Dismiss(GtkWidget* dialog) {
    gtk->gtk_widget_hide(dialog);
    dismissed_ = dialog;
    // Nothing runs GTK's main loop between dialogs: without draining, the box stays on screen.
    while (gtk->gtk_events_pending()) gtk->gtk_main_iteration();
    // The box lay over the plot: what it covered is drawn again.
    MarkScreenDamaged();
    if (window_) {
        SDL_RaiseWindow(window_);
        SDL_SetWindowInputFocus(window_);
    }
}

bool GtkDialogs::RoomForDialog() const {
    const std::size_t left = DescriptorsLeft();
    if (left >= kDialogDescriptors) return true;
    std::fprintf(stderr, "no dialog: only %zu more files may be opened, a dialog needs %zu\n", left,
                 kDialogDescriptors);
    std::fflush(stderr);
    return false;
}

std::string GtkDialogs::RequestFile(const std::string& title, const std::string& filter, bool save,
                                    const std::string& path) {
    if (!RoomForDialog() || !GtkReady()) return {};
    DestroyDismissed();
    GtkWidget* dialog = gtk->gtk_file_chooser_dialog_new(
        ValidUtf8(title).c_str(), nullptr,
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        "_Cancel", GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk->gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk->gtk_file_chooser_set_do_overwrite_confirmation(chooser, save ? TRUE : FALSE);
    gtk->gtk_file_chooser_set_local_only(chooser, TRUE);
    AddFilters(chooser, filter);
    OpenAt(chooser, path, save);
    MakeModalOnTop(dialog);

    std::string chosen;
    if (RunCancellable(dialog) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk->gtk_file_chooser_get_filename(chooser)) {
            chosen = name;
            gtk->g_free(name);
        }
    }
    Dismiss(dialog);
    return chosen;
}

void GtkDialogs::Notify(const std::string& text, bool serious) {
    if (!RoomForDialog()) return;
    if (!GtkReady()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        return;
    }
    DestroyDismissed();
    GtkWidget* dialog = gtk->gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, serious ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO, GTK_BUTTONS_OK,
        "%s", ValidUtf8(text).c_str());
    gtk->gtk_window_set_title(GTK_WINDOW(dialog), ValidUtf8(title_).c_str());
    // GTK 3.24 no longer shows the message type's icon by itself.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* icon = gtk->gtk_image_new_from_icon_name(serious ? "dialog-warning" : "dialog-information",
                                                   GTK_ICON_SIZE_DIALOG);
    gtk->gtk_widget_show(icon);
    gtk->gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), icon);
    G_GNUC_END_IGNORE_DEPRECATIONS
    MakeModalOnTop(dialog);
    RunCancellable(dialog);
    Dismiss(dialog);
}

}  // namespace plat
