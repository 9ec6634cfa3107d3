/*
 * Reads and writes whole files through POSIX descriptors and returns failures as text in the
 * caller's error string. A read fills a local buffer that reaches the caller only when it is
 * complete. Both writers send their bytes through WriteAll, keep the errno of the first step that
 * failed and then unlink the file they were filling. One of them claims a new name, the other
 * fills a second file and renames it over the target.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

bool PlatformReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, uint64_t maxBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asking the open descriptor, not the path, makes the checks hold for the very file that is
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
        ::close(fd);
        return false;
    }
    if (uint64_t(st.st_size) > maxBytes || uint64_t(st.st_size) > SIZE_MAX) {
        error = "file too large";
        ::close(fd);
        return false;
    }
    std::vector<uint8_t> data(size_t(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        // A signal may interrupt the read before any byte arrives; that is no failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "file shrank while reading";
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    ::close(fd);
    // On every failure above, bytes keeps its old content.
    bytes.swap(data);
    return true;
}

namespace {
// Writes everything to fd; 0, or the errno of the first step that failed.
int WriteAll(int fd, const void* bytes, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // A write may take only part: of 10000 bytes it may accept 4096, and the next call offers the
    // other 5904.
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n == 0)
            return EIO;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}
} // namespace

NewFileResult PlatformWriteNewFile(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    // O_EXCL claims the name in one step, so two writers never share a name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return NewFileResult::Exists;
        error = std::strerror(errno);
        return NewFileResult::Failed;
    }
    int failure = WriteAll(fd, bytes, size);
    // Closing can still report a failed write, but an earlier errno is the one to keep.
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure)
        return NewFileResult::Created;
    error = std::strerror(failure);
    ::unlink(path.c_str());
    return NewFileResult::Failed;
}

bool PlatformWriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    // The same folder means the same file system, which rename needs; the process id keeps two
    // running programs apart.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    int failure = WriteAll(fd, bytes, size); // errno of the first step that failed
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (!failure && ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && ::rename(temp.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure) {
        error = std::strerror(failure);
        ::unlink(temp.c_str());
    }
    const bool ok = failure == 0;
    return ok;
}
