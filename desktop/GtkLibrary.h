#pragma once
// GTK 3, opened only when the first dialog is wanted. Linked at start-up it maps several
// megabytes of library pages into every run, most of which never opens a dialog; here the
// program carries only GTK's declarations and looks up the few functions the dialogs call.
//
// Type casts between GTK's widget kinds are plain C casts in the files that include this
// (checked casts would need GTK's type functions too); the dialogs only cast what GTK made.
#ifndef G_DISABLE_CAST_CHECKS
#define G_DISABLE_CAST_CHECKS
#endif
#include <glib-unix.h>
#include <gtk/gtk.h>

namespace plat {

// Every function the dialogs call, each listed once: the table below and its loading come from it.
#define CURVEMILL_GTK_FUNCTIONS(X)                                                                   \
    X(g_free) X(g_utf8_make_valid) X(g_get_current_dir) X(g_path_is_absolute) X(g_build_filename)    \
    X(g_file_test) X(g_signal_connect_data) X(gdk_window_focus) X(gtk_disable_setlocale)             \
    X(gtk_init_check) X(gtk_events_pending) X(gtk_main_iteration) X(gtk_widget_get_window)          \
    X(gtk_widget_destroy) X(gtk_widget_show) X(gtk_widget_hide) X(gtk_window_set_modal) X(gtk_window_set_keep_above)    \
    X(gtk_window_set_position) X(gtk_window_set_title) X(gtk_dialog_run)                            \
    X(gtk_dialog_set_default_response) X(gtk_file_filter_new) X(gtk_file_filter_set_name)           \
    X(gtk_file_filter_add_pattern) X(gtk_file_chooser_dialog_new) X(gtk_file_chooser_add_filter)     \
    X(gtk_file_chooser_set_current_folder) X(gtk_file_chooser_set_current_name)                     \
    X(gtk_file_chooser_set_do_overwrite_confirmation) X(gtk_file_chooser_set_local_only)            \
    X(gtk_file_chooser_get_filename) X(gtk_message_dialog_new) X(gtk_image_new_from_icon_name)      \
    X(gtk_message_dialog_set_image) X(gtk_dialog_response) X(g_unix_signal_add) X(g_source_remove)  \
    X(g_type_class_ref) X(gtk_recent_manager_get_type) X(gtk_button_get_type) X(gtk_button_clicked)

struct GtkLibrary {
#define CURVEMILL_GTK_POINTER(name) decltype(&::name) name = nullptr;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    CURVEMILL_GTK_FUNCTIONS(CURVEMILL_GTK_POINTER)
    G_GNUC_END_IGNORE_DEPRECATIONS
#undef CURVEMILL_GTK_POINTER
};

// The library with every function found, opened on the first call; nullptr when GTK 3 is not
// installed or lacks one of them (then `why` says what is missing). Later calls give the same answer.
const GtkLibrary* LoadGtk(const char** why = nullptr);

}  // namespace plat
