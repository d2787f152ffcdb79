#pragma once
// The copy of one file onto a name, whole or not at all: the bytes go into a file of its own in
// the target's folder that no name leads to (O_TMPFILE), which takes the target's name by an
// atomic rename once it is whole and on the disk. An interruption, a full disk, a failed read or
// write, fsync or close leaves the old file as it was. Where the file system makes no such file
// (vfat), or the target is there already, the new file has a name of its own beside it for a
// moment: that name is in the record of the program's own files (core/file_record.h) while it is
// there, so that one left by a kill is known and removed at the program's next start.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace tolvandrick::hostcmd {

// The system calls the copy makes, the ones whose failure it must notice: the system's own, or
// a test's that fail where it asks.
struct CopyCalls {
    ssize_t (*read)(int fd, void* buffer, std::size_t size);
    ssize_t (*write)(int fd, const void* buffer, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    // A file of the folder that no name leads to, open for writing (O_TMPFILE).
    int (*openUnnamed)(const char* folder, mode_t mode);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*rename)(const char* from, const char* to);
};
const CopyCalls& systemCopyCalls();

struct CopyFailure {
    int error = 0;        // 0: the copy is in place
    bool making = false;  // the new file could not be made (its folder is not there)
};

// The bytes of in, to its end, as the file named to, with the mode and the times given.
CopyFailure copyWhole(int in, const std::string& to, mode_t mode, const struct timespec times[2],
                      const CopyCalls& calls = systemCopyCalls());

}  // namespace tolvandrick::hostcmd
