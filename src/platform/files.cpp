#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

bool PlatformReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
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
    std::vector<uint8_t> data(size_t(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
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
    bytes.swap(data);
    return true;
}

bool PlatformWriteFileReplacing(const std::string& path, const void* bytes, size_t size, std::string& error)
{
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    int failure = 0; // errno of the first step that failed
    for (size_t done = 0; done < size && !failure;) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n == 0)
            failure = EIO;
        else if (errno != EINTR)
            failure = errno;
    }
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
