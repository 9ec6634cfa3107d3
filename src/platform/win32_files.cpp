// Whole-file reading and the replacing write on Windows.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/win32_window.h"

// Trims the line end the system puts after its messages; a code without a text becomes its number,
// such as "error 1234".
std::string Win32ErrorText(DWORD code)
{
    char text[512];
    // Without the ignore-inserts flag, a message containing %1 would need arguments, and none are
    // passed here.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' '))
        --n;
    if (n == 0)
        return "error " + std::to_string(code);
    return std::string(text, n);
}

namespace {

// ReadFile and WriteFile move at most 4 GiB - 1 at a time.
constexpr size_t ChunkBytes = size_t(1) << 30;

// Writes everything to file; 0, or the error code of the first step that failed.
DWORD WriteAll(HANDLE file, const void* bytes, size_t size)
{
    // Loops because one call takes at most ChunkBytes: 2.5 GiB goes out in at least three calls. A
    // size of 0 writes nothing and succeeds.
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t done = 0; done < size;) {
        DWORD written = 0;
        if (!WriteFile(file, p + done, DWORD(std::min(size - done, ChunkBytes)), &written, nullptr))
            return GetLastError();
        // A call that succeeds without progress would otherwise repeat forever.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}
} // namespace

bool PlatformReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, uint64_t maxBytes)
{
    // Checked first because opening a folder this way fails with a misleading access error. A
    // missing path passes through, so that CreateFileA supplies the reason.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "is a folder";
        return false;
    }
    // Other programs may read the file meanwhile, but the open fails if one already has it open
    // for writing.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Win32ErrorText(GetLastError());
        return false;
    }
    bool ok = false;
    LARGE_INTEGER size;
    // Pipes and devices can be opened by name too, but have no file size to allocate by.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        error = "not a regular file";
    } else if (!GetFileSizeEx(file, &size)) {
        error = Win32ErrorText(GetLastError());
    } else if (uint64_t(size.QuadPart) > maxBytes || uint64_t(size.QuadPart) > SIZE_MAX) {
        error = "file too large";
    } else {
        // Read into a local vector, so the caller's bytes change only after a complete read.
        std::vector<uint8_t> data(size_t(size.QuadPart));
        size_t done = 0;
        ok = true;
        while (ok && done < data.size()) {
            const DWORD want = DWORD(std::min(data.size() - done, ChunkBytes));
            DWORD got = 0;
            if (!ReadFile(file, data.data() + done, want, &got, nullptr)) {
                error = Win32ErrorText(GetLastError());
                ok = false;
            } else if (got == 0) {
                error = "file shrank while reading";
                ok = false;
            }
            done += got;
        }
        if (ok)
            bytes.swap(data);
    }
    CloseHandle(file);
    return ok;
}

NewFileResult PlatformWriteNewFile(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    // CREATE_NEW claims the name in one step, so two writers never share a name.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS)
            return NewFileResult::Exists;
        error = Win32ErrorText(code);
        return NewFileResult::Failed;
    }
    // The first error is kept, and the handle is closed either way. Closing must precede the
    // deletion below: the file was opened without sharing, so it cannot be deleted while open.
    DWORD failure = WriteAll(file, bytes, size);
    if (!CloseHandle(file) && !failure)
        failure = GetLastError();
    if (!failure)
        return NewFileResult::Created;
    error = Win32ErrorText(failure);
    DeleteFileA(path.c_str());
    return NewFileResult::Failed;
}

bool PlatformWriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    // Beside path, the temporary file is on the same volume, so a rename suffices. The process id
    // keeps two processes apart, but calls within one process for the same path share the name.
    const std::string temp = path + ".tmp-" + std::to_string(GetCurrentProcessId());
    const HANDLE file =
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Win32ErrorText(GetLastError());
        return false;
    }
    DWORD failure = WriteAll(file, bytes, size); // error code of the first step that failed
    // Flushed before the rename, so the new name does not replace the old content while the data
    // is still only in the cache.
    if (!failure && !FlushFileBuffers(file))
        failure = GetLastError();
    if (!CloseHandle(file) && !failure)
        failure = GetLastError();
    // Runs only when writing, flushing and closing all succeeded; until then the file at path is
    // untouched.
    if (!failure && !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = GetLastError();
    if (failure) {
        error = Win32ErrorText(failure);
        DeleteFileA(temp.c_str());
    }
    return failure == 0;
}
