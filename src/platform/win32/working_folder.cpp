#include "platform/win32/working_folder.h"

namespace tolvandrick::win32 {
namespace {

bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool startsWithDrive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':' &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

}  // namespace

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
