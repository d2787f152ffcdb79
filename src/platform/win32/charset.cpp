#include <windows.h>

#include <climits>

#include "platform/host.h"
#include "platform/win32/wide_names.h"

namespace tolvandrick {
namespace {

constexpr UINT kCp936 = 936;

std::optional<std::wstring> toWide(UINT codePage, std::string_view text) {
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    length =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    if (length <= 0) return std::nullopt;
    return wide;
}

// UTF-8 refuses lone surrogates; CP936 refuses what it cannot hold instead of a look-alike.
std::optional<std::string> fromWide(UINT codePage, const std::wstring& wide) {
    if (wide.empty()) return std::string();
    if (wide.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(wide.size());
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
    int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                     usedDefaultOut);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    length = WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr,
                                 usedDefaultOut);
    if (length <= 0 || usedDefault) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> utf8ToCp936(std::string_view utf8) {
    auto wide = toWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    return fromWide(kCp936, *wide);
}

std::optional<std::string> cp936ToUtf8(std::string_view cp936) {
    auto wide = toWide(kCp936, cp936);
    if (!wide) return std::nullopt;
    return fromWide(CP_UTF8, *wide);
}

}  // namespace tolvandrick

namespace tolvandrick::win32 {

std::wstring wideFromCp936(std::string_view cp936) {
    if (cp936.empty() || cp936.size() > INT_MAX) return std::wstring();
    const int size = static_cast<int>(cp936.size());
    int length = MultiByteToWideChar(kCp936, 0, cp936.data(), size, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    length = MultiByteToWideChar(kCp936, 0, cp936.data(), size, wide.data(), length);
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

std::string cp936FromWide(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX) return std::string();
    const int size = static_cast<int>(wide.size());
    int length = WideCharToMultiByte(kCp936, 0, wide.data(), size, nullptr, 0, "?", nullptr);
    if (length <= 0) return std::string();
    std::string bytes(static_cast<std::size_t>(length), '\0');
    length = WideCharToMultiByte(kCp936, 0, wide.data(), size, bytes.data(), length, "?", nullptr);
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}

}  // namespace tolvandrick::win32
