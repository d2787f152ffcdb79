#pragma once
// How the program and the stand-in interpreter open the files they write and read on a POSIX
// disk, so that neither ever writes through a link nor waits on a pipe.

#include <string>

namespace tolvandrick::posix {

// Opens hostPath for writing, created when missing; flags adds O_TRUNC (emptied) or O_APPEND.
// A symbolic link of that name, or a name whose file has other names too, is removed first and
// a new file made in its place, so what the link led to is never written. A folder, a device,
// a pipe or a socket is refused (EISDIR, EACCES) without waiting on it. -1 with errno on failure.
int openForWritingOwnFile(const std::string& hostPath, int flags);

// Opens a file for reading, through a link too; a folder (EISDIR), a device, a pipe or a socket
// (EACCES) is refused without waiting on it. -1 with errno on failure.
int openFileForReading(const std::string& hostPath);

// A file of the temporary folder that no name leads to (O_TMPFILE, or one unlinked at once),
// open for reading and writing; it goes with its last descriptor. -1 with errno on failure.
int openAnonymousFile();

}  // namespace tolvandrick::posix
