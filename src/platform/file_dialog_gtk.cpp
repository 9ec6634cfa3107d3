// The open-file dialog of the desktop backend: a GTK3 file chooser, run modally beside the SDL
// window.
#include <cctype>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "platform/gtk_modal.h"

namespace {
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

// ----------------------------------------------------------------------------------------------
// RunChooser: waits for the answer. An answer naming no existing file keeps the dialog open,
// since the file must exist.
// ----------------------------------------------------------------------------------------------
bool RunChooser(ModalDialog& dialog, std::string& path)
{
    while (ModalWait(dialog) == GTK_RESPONSE_ACCEPT) {
        gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog.widget));
        const bool exists = IsExistingFile(name);
        if (exists)
            path = name;
        g_free(name);
        if (exists)
            return true;
        gtk_widget_error_bell(dialog.widget);
    }
    return false;
}
} // namespace

bool DesktopOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                           std::string& path)
{
    if (!GtkStart()) {
        std::fprintf(stderr, "trivolta: the file chooser cannot start\n");
        return false;
    }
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
    ModalDialog modal;
    ModalBegin(modal, dialog);
    const bool chosen = RunChooser(modal, path);
    ModalEnd(modal);
    return chosen;
}
