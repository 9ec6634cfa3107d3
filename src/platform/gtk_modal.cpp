#include "platform/gtk_modal.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "platform/desktop_shared.h"

namespace {
struct GtkSession {
    bool tried = false;
    bool started = false;
};
GtkSession G;

// Where GLib looks for the session bus: the address in the environment, else the user's
// runtime folder.
bool SessionBusThere()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != 0)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    return runtime != nullptr && runtime[0] != 0 && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
}

void FlushGtk()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    gdk_display_flush(gdk_display_get_default());
}

// GtkDialog answers a delete event (Escape, the dialog's own close button) with its response
// and would then let GTK destroy the window under the caller's feet; ModalEnd destroys it once.
gboolean KeepOnDelete(GtkWidget*, GdkEvent*, gpointer)
{
    return TRUE;
}

void OnResponse(GtkDialog*, gint response, gpointer dialog)
{
    static_cast<ModalDialog*>(dialog)->response = response;
}

// The main window as GDK sees it, to be the dialog's transient parent. Only on X11: a Wayland
// surface of another connection cannot be named.
GdkWindow* MainWindowOf(GtkWidget* widget)
{
#ifdef GDK_WINDOWING_X11
    unsigned long id = 0;
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (GDK_IS_X11_DISPLAY(display) && DesktopX11WindowId(id))
        return gdk_x11_window_foreign_new_for_display(display, id);
#else
    (void)widget;
#endif
    return nullptr;
}
} // namespace

bool GtkStart()
{
    if (G.tried)
        return G.started;
    G.tried = true;
    // GTK would otherwise set the whole locale from the environment, and with it the decimal
    // separator that the text readers of the program rely on.
    gtk_disable_setlocale();
    // Without a session bus the settings backend (dconf) fails every write the dialogs make
    // and says so, and the accessibility bridge complains that it finds no bus. The program
    // keeps no settings, so they live in memory; a choice made in the environment stands.
    if (!SessionBusThere()) {
        g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        g_setenv("NO_AT_BRIDGE", "1", FALSE);
    }
    // The dialogs go to the server the window is on, so that they can belong to it.
    gdk_set_allowed_backends(std::strcmp(DesktopVideoDriver(), "wayland") == 0 ? "wayland" : "x11");
    G.started = gtk_init_check(nullptr, nullptr);
    X11KeepErrorHandler();
    return G.started;
}

void ModalBegin(ModalDialog& dialog, GtkWidget* widget)
{
    dialog = ModalDialog();
    dialog.widget = widget;
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    g_signal_connect(widget, "delete-event", G_CALLBACK(KeepOnDelete), nullptr);
    g_signal_connect(widget, "response", G_CALLBACK(OnResponse), &dialog);
    gtk_widget_realize(widget);
    dialog.owner = MainWindowOf(widget);
    if (dialog.owner)
        gdk_window_set_transient_for(gtk_widget_get_window(widget), dialog.owner);
    gtk_window_present(window);
}

gint ModalWait(ModalDialog& dialog)
{
    for (;;) {
        FlushGtk();
        if (!DesktopServeModal())
            return GTK_RESPONSE_DELETE_EVENT;
        if (dialog.response != GTK_RESPONSE_NONE) {
            const gint response = dialog.response;
            dialog.response = GTK_RESPONSE_NONE;
            return response;
        }
        g_usleep(5000); // both loops are polled; a few milliseconds keep the processor idle
    }
}

void ModalEnd(ModalDialog& dialog)
{
    gtk_widget_destroy(dialog.widget);
    if (dialog.owner)
        g_object_unref(dialog.owner);
    FlushGtk(); // let the dialog disappear before the caller goes on
    dialog = ModalDialog();
}
