// The open-file dialog of the desktop backend: a GTK3 file chooser, run modally beside the SDL
// window. GTK starts on the first dialog, so a run that never asks for a file never loads it.
#include <gtk/gtk.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"

void DesktopServeModal(); // desktop_backend.cpp

namespace {
struct GtkDialogState {
    bool tried = false;
    bool started = false;
};
GtkDialogState G;

bool StartGtk()
{
    if (!G.tried) {
        G.tried = true;
        // GTK would otherwise set the whole locale from the environment, and with it the
        // decimal separator that the text readers of the program rely on.
        gtk_disable_setlocale();
        G.started = gtk_init_check(nullptr, nullptr);
        if (!G.started)
            std::fprintf(stderr, "trivolta: the file chooser cannot start\n");
    }
    return G.started;
}

// ----------------------------------------------------------------------------------------------
// CaseFreePattern: a glob that matches the pattern's letters in either case, as file names are
// matched on the system the filters were written for ("*.3ds" also finds "CAR.3DS"). "*.*"
// means every file there, including names without a dot.
// ----------------------------------------------------------------------------------------------
std::string CaseFreePattern(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string glob;
    for (const char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            glob += '[';
            glob += char(std::tolower(u));
            glob += char(std::toupper(u));
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

// One filter per pair; a pattern may list several globs separated by ';'.
void AddFilters(GtkFileChooser* chooser, const FileFilter* filters, int filterCount)
{
    for (int i = 0; i < filterCount; ++i) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, filters[i].shown);
        const std::string patterns = filters[i].pattern ? filters[i].pattern : "*";
        size_t start = 0;
        while (start <= patterns.size()) {
            size_t end = patterns.find(';', start);
            if (end == std::string::npos)
                end = patterns.size();
            if (end > start)
                gtk_file_filter_add_pattern(filter, CaseFreePattern(patterns.substr(start, end - start)).c_str());
            start = end + 1;
        }
        gtk_file_chooser_add_filter(chooser, filter);
        if (i == 0)
            gtk_file_chooser_set_filter(chooser, filter);
    }
}

std::string CurrentFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

bool IsExistingFile(const char* path)
{
    struct stat st;
    return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void OnResponse(GtkDialog*, gint response, gpointer answer)
{
    *static_cast<gint*>(answer) = response;
}

void FlushGtk()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

// ----------------------------------------------------------------------------------------------
// RunChooser: shows the dialog and turns both loops until it is answered. An answer naming no
// existing file keeps the dialog open, since the file must exist.
// ----------------------------------------------------------------------------------------------
bool RunChooser(GtkWidget* dialog, std::string& path)
{
    gint response = GTK_RESPONSE_NONE;
    const gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &response);
    gtk_window_present(GTK_WINDOW(dialog));
    bool chosen = false;
    for (;;) {
        FlushGtk();
        DesktopServeModal();
        if (response == GTK_RESPONSE_NONE) {
            g_usleep(5000); // both loops are polled; a few milliseconds keep the processor idle
            continue;
        }
        if (response != GTK_RESPONSE_ACCEPT)
            break;
        gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (IsExistingFile(name)) {
            path = name;
            chosen = true;
            g_free(name);
            break;
        }
        g_free(name);
        gtk_widget_error_bell(dialog);
        response = GTK_RESPONSE_NONE;
    }
    g_signal_handler_disconnect(dialog, handler);
    return chosen;
}
} // namespace

bool DesktopOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                           std::string& path)
{
    if (!StartGtk())
        return false;
    GtkWidget* dialog = gtk_file_chooser_dialog_new("Open", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    AddFilters(chooser, filters, filterCount);
    const std::string folder = CurrentFolder();
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    if (!initialName.empty()) {
        const std::string full = initialName[0] == '/' ? initialName : folder + "/" + initialName;
        gtk_file_chooser_set_filename(chooser, full.c_str());
    }
    const bool chosen = RunChooser(dialog, path);
    gtk_widget_destroy(dialog);
    FlushGtk(); // let the dialog disappear before the caller goes on
    return chosen;
}
