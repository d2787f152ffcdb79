#pragma once
// The record of the program's own files on a POSIX disk (platform/file_record.h), for the
// program and for the stand-in interpreter, which records its named temporary files in it.

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_record.h"

namespace tolvandrick::posix::filerecord {

// The data directory as a host path, found as the interpreter finds
// "%userprofile%\Application Data\Vantoq\Tolvandrick"; empty where there is no profile folder.
std::string dataDirectory();

// What core/file_record.h keeps of a file or folder.
record::Identity identityOf(const struct stat& st);
// This process, and whether another still runs (its start time read from /proc where it is).
record::Process thisProcess();
bool runs(const record::Process& process);

// As hostUpdateRecord and hostReadRecord.
bool update(const std::function<std::string(std::string_view)>& change, bool makePlace);
std::optional<std::string> read();

}  // namespace tolvandrick::posix::filerecord
