/*
 * Converts text between UTF-8, CP936 and UTF-16, with UTF-16 as the bridge between the two byte
 * charsets. The strict conversions give nullopt as soon as one character cannot be carried over,
 * so a caller never gets partly converted text. The two Shown ones are for display and put a
 * substitute where the strict ones would refuse. No state is kept between calls.
 */
#include "platform/charset.h"

#include <windows.h>

#include <climits>

#include "platform/win32/wide_text.h"

namespace tolvandrick {
namespace {

constexpr UINT kCp936 = 936;

std::optional<std::wstring> toWide(UINT codePage, DWORD flags, std::string_view text) {
    // The system call fails on a length of 0, so empty text is answered here and a result of 0
    // below means failure.
    if (text.empty()) return std::wstring();
    if (text.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(text.size());
    // With no buffer the call returns the length needed; the explicit size means no terminator is
    // counted.
    int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    length = MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    if (length <= 0) return std::nullopt;
    return wide;
}

// UTF-8 refuses lone surrogates; CP936 refuses what it cannot hold instead of a look-alike.
std::optional<std::string> fromWide(UINT codePage, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    if (wide.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(wide.size());
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    // The call fails for UTF-8 when given this pointer, so it is passed for CP936 alone.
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

std::optional<std::string> utf8ToCp936(std::string_view text) {
    auto wide = toWide(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    if (!wide) return std::nullopt;
    return fromWide(kCp936, *wide);
}

std::optional<std::string> cp936ToUtf8(std::string_view cp936) {
    auto wide = toWide(kCp936, MB_ERR_INVALID_CHARS, cp936);
    if (!wide) return std::nullopt;
    return fromWide(CP_UTF8, *wide);
}

namespace win32 {

std::optional<std::wstring> cp936ToWide(std::string_view cp936) {
    return toWide(kCp936, MB_ERR_INVALID_CHARS, cp936);
}

std::wstring cp936ToWideShown(std::string_view cp936) {
    // Without the error flag, a bad byte becomes a substitute instead of failing the whole text.
    return toWide(kCp936, 0, cp936).value_or(std::wstring());
}

// One character at a time, so that one the code page cannot hold spoils only its own place.
std::string wideToCp936Shown(std::wstring_view wide) {
    std::string shown;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const bool pair =
            i + 1 < wide.size() && IS_HIGH_SURROGATE(wide[i]) && IS_LOW_SURROGATE(wide[i + 1]);
        const std::size_t length = pair ? 2 : 1;
        shown += fromWide(kCp936, wide.substr(i, length)).value_or("?");
        i += length - 1;
    }
    return shown;
}

}  // namespace win32
}  // namespace tolvandrick
