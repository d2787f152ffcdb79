// Text for the user outside the console: the program's CP936 as it stands for its files, and
// for its own output the console's characters, or where the output goes into a file or a pipe
// the ANSI code page's bytes with CR LF line ends, as Windows programs write there.

#include "platform/user_text.h"

#include <windows.h>

#include <climits>
#include <string>

#include "platform/start_up.h"
#include "platform/win32/wide_text.h"

namespace tolvandrick {
namespace {

std::string ansiOf(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::string hostUserText(std::string_view cp936) {
    return std::string(cp936);
}

std::string cp936FromUserText(std::string_view text) {
    return std::string(text);
}

bool hostWriteUserText(int stream, std::string_view cp936) {
    HANDLE handle = GetStdHandle(stream == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    const std::wstring wide = win32::cp936ToWideShown(cp936);
    DWORD mode = 0;
    DWORD done = 0;
    if (GetConsoleMode(handle, &mode)) {
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &done,
                             nullptr) &&
               done == wide.size();
    }
    std::string bytes;
    for (char c : ansiOf(wide)) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
           done == bytes.size();
}

std::string hostDataDirectoryShown() {
    return "%USERPROFILE%\\Application Data\\Vantoq\\Tolvandrick";
}

}  // namespace tolvandrick
