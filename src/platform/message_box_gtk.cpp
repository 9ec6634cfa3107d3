// The message box of the desktop backend: a GTK message dialog with the text, one OK button
// and the caption "Error", which a box gets when its caller names none.
#include "platform/desktop_shared.h"
#include "platform/gtk_modal.h"

bool GtkMessageBox(const char* text, bool errorIcon)
{
    if (!GtkStart())
        return false;
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, errorIcon ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER,
                                            GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), "Error");
    ModalDialog dialog;
    ModalBegin(dialog, box);
    ModalWait(dialog);
    ModalEnd(dialog);
    return true;
}
