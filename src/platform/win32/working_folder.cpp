#include "platform/win32/working_folder.h"

#include <string>

namespace tolvandrick::win32 {
namespace {

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool startsWithDrive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':' &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

// A full path without the prefix of the Win32 namespaces, with no separator at its end, in
// capitals (ASCII: the names of the Windows folders are).
std::wstring comparable(std::wstring_view path) {
    if (path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) &&
        (path[2] == L'?' || path[2] == L'.') && isSeparator(path[3])) {
        path.remove_prefix(4);
    }
    while (!path.empty() && isSeparator(path.back())) path.remove_suffix(1);
    std::wstring out(path);
    for (wchar_t& c : out) {
        if (c == L'/') c = L'\\';
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return out;
}

}  // namespace

bool insideWindowsFolder(std::wstring_view folder, std::wstring_view windows) {
    const std::wstring place = comparable(folder);
    const std::wstring system = comparable(windows);
    if (system.empty() || place.size() < system.size()) return false;
    return place.compare(0, system.size(), system) == 0 &&
           (place.size() == system.size() || place[system.size()] == L'\\');
}

bool interpreterTakesFolder(std::wstring_view folder) {
    if (folder.size() < 2 || !isSeparator(folder[0]) || !isSeparator(folder[1])) return true;
    // \\?\ and \\.\ : what follows is a path of its own, a drive letter or not (UNC\server\share,
    // a volume without a letter).
    if (folder.size() >= 4 && (folder[2] == L'?' || folder[2] == L'.') && isSeparator(folder[3])) {
        return startsWithDrive(folder.substr(4));
    }
    return false;
}

}  // namespace tolvandrick::win32
