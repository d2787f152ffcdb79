/*
 * Judges whether a code file is UTF-8 or CP936 by folding a strict check of its lines into a few
 * flags, and trims a line for conversion. Each flag changes at most once, so the verdict cannot
 * waver once settled() holds.
 */
#include "outline/code_text.h"

#include "core/utf8.h"

namespace tolvandrick::codetext {

Utf8 checkUtf8(std::string_view text) {
    bool twoByte = false;
    bool wide = false;
    for (std::size_t i = 0; i < text.size();) {
        utf8::Sequence s = utf8::sequenceAt(text, i);
        if (s.length == 0) return Utf8::kInvalid;
        if (s.truncated) {
            // A sequence broken off at the end is excused only on a line of 255 bytes or more,
            // where the cut may have split it; on a shorter line its bytes are really missing.
            if (text.size() < kLineLimit) return Utf8::kInvalid;
            break;
        }
        if (s.length == 2) twoByte = true;
        if (s.length > 2) wide = true;
        i += s.length;
    }
    if (wide) return Utf8::kWide;
    return twoByte ? Utf8::kTwoByteOnly : Utf8::kAscii;
}

void EncodingVote::line(std::string_view text) {
    if (first_ && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) bom_ = true;
    first_ = false;
    if (settled()) return;
    switch (checkUtf8(text)) {
        case Utf8::kInvalid:
            valid_ = false;
            break;
        case Utf8::kWide:
            wide_ = true;
            break;
        case Utf8::kTwoByteOnly:
        case Utf8::kAscii:
            break;
    }
}

std::string_view utf8LineText(std::string_view text, bool firstLine, bool cut) {
    if (firstLine && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    if (!cut) return text;
    for (std::size_t i = 0; i < text.size();) {
        utf8::Sequence s = utf8::sequenceAt(text, i);
        // An invalid byte ends the walk and the line goes back uncut.
        if (s.length == 0) break;
        if (s.truncated) return text.substr(0, i);
        i += s.length;
    }
    return text;
}

}  // namespace tolvandrick::codetext
