#pragma once
// An entry of a POSIX folder found case-insensitively (ASCII letters only), as Windows finds
// one: by asking the disk for each other spelling of the name, or by reading the folder,
// whichever costs less for the folder's size.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::winnames {

// The path of name in hostFolder ("" for the current folder).
std::string inFolder(const std::string& hostFolder, std::string_view name);

// The name of an entry of hostFolder that equals name case-insensitively; the exact spelling
// when it exists.
std::optional<std::string> findEntry(const std::string& hostFolder, std::string_view name);

// Another spelling of name in hostFolder, the name as written being known to be missing; the
// folder's size when it is known already.
std::optional<std::string> otherSpelling(const std::string& hostFolder, std::string_view name,
                                         std::optional<off_t> folderSize = std::nullopt);

}  // namespace tolvandrick::winnames
