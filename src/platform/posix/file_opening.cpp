#include "platform/posix/file_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tolvandrick::posix {
namespace {

// O_NONBLOCK lets a pipe or a device be opened without waiting, so that fstat can refuse it.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

int failWith(int fd, int error) {
    if (fd >= 0) close(fd);
    errno = error;
    return -1;
}

// The name is no longer the link: a new file of that name, which nothing else shares.
int newFileInstead(const std::string& hostPath, int flags) {
    if (unlink(hostPath.c_str()) != 0) return -1;
    // With O_EXCL a name made in the meantime is not opened, whatever it is.
    return open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags | flags, 0666);
}

}  // namespace

int openForWritingOwnFile(const std::string& hostPath, int flags) {
    const int append = flags & O_APPEND;
    int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | kOpenFlags | append, 0666);
    if (fd < 0 && errno == ELOOP) {
        fd = newFileInstead(hostPath, append);  // a symbolic link
    } else if (fd < 0) {
        // ENXIO: a FIFO without a reader, or a socket.
        return failWith(-1, errno == ENXIO ? EACCES : errno);
    } else {
        struct stat st;
        if (fstat(fd, &st) != 0) return failWith(fd, errno);
        if (!S_ISREG(st.st_mode)) return failWith(fd, EACCES);
        if (st.st_nlink > 1) {
            close(fd);
            fd = newFileInstead(hostPath, append);
        } else if ((flags & O_TRUNC) && st.st_size > 0 && ftruncate(fd, 0) != 0) {
            return failWith(fd, errno);
        }
    }
    // O_NONBLOCK changes nothing for a file, which is all that is left open here.
    return fd;
}

int openFileForReading(const std::string& hostPath) {
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) return failWith(fd, errno);
    if (S_ISDIR(st.st_mode)) return failWith(fd, EISDIR);
    if (!S_ISREG(st.st_mode)) return failWith(fd, EACCES);
    return fd;
}

int openAnonymousFile() {
    int fd = open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    char name[] = P_tmpdir "/tolvandrick-XXXXXX";
    fd = mkostemp(name, O_CLOEXEC);
    if (fd >= 0) unlink(name);
    return fd;
}

}  // namespace tolvandrick::posix
