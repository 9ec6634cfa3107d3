// GTK dialogs of the desktop backend, run modally beside the SDL window: GTK starts on the
// first dialog, so a run that never shows one never loads it.
#pragma once
#include <gtk/gtk.h>

// Starts GTK once; false (every time) when it cannot start.
bool GtkStart();

// A dialog on screen: modal, transient for the main window when there is one, while the main
// window stays painted and its close button keeps working.
struct ModalDialog {
    GtkWidget* widget = nullptr;
    GdkWindow* owner = nullptr; // the main window as GDK sees it
    gint response = GTK_RESPONSE_NONE;
};

// Shows the dialog; the caller built it and hands it over.
void ModalBegin(ModalDialog& dialog, GtkWidget* widget);
// Waits for the next answer: a button's response, GTK_RESPONSE_DELETE_EVENT for Escape or the
// dialog's own close button, and also when the main window was closed or destroyed.
gint ModalWait(ModalDialog& dialog);
// Destroys the dialog and lets it disappear.
void ModalEnd(ModalDialog& dialog);
