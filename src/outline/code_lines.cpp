#include "outline/code_lines.h"

#include <string>

#include "core/cp936.h"
#include "core/utf8.h"
#include "outline/code_text.h"
#include "platform/charset.h"

namespace tolvandrick::codetext {
namespace {

constexpr char32_t kLineFeed = 0x0A;
constexpr char32_t kCarriageReturn = 0x0D;
constexpr char32_t kCtrlZ = 0x1A;

bool isHighSurrogate(long unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(long unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// ASCII is the same byte in both encodings and skips the conversion; anything else goes through
// UTF-8, and an empty result means CP936 has no such character.
std::optional<std::string> inCp936(char32_t character) {
    if (character < 0x80) return std::string(1, static_cast<char>(character));
    std::string utf8;
    utf8::append(utf8, character);
    return utf8ToCp936(utf8);
}

// The start of a CP936 text in whole characters, at most limit bytes.
std::string_view wholeCharactersWithin(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + cp936::characterLength(text, end);
        if (next > limit) break;
        end = next;
    }
    return text.substr(0, end);
}

// A UTF-8 line that does not convert whole, taken a character at a time, as a UTF-16 line is
// read: what CP936 cannot hold (or what is no UTF-8) makes it unusable where it stands within
// the 255 bytes of the line, and plays no part past them, where the line is too long.
CodeLine utf8ByCharacter(std::string_view text) {
    CodeLine line;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        std::optional<std::string> bytes;
        if (utf8::nextCodePoint(text, i)) bytes = utf8ToCp936(text.substr(start, i - start));
        if (!bytes) {
            line.fault = LineFault::kUnconvertible;
            return line;
        }
        if (line.text.size() + bytes->size() > Str::capacity()) {
            line.tooLong = true;
            return line;
        }
        line.text += *bytes;
    }
    return line;
}

}  // namespace

std::optional<Encoding> utf16Mark(std::string_view firstLine) {
    if (firstLine.substr(0, 2) == "\xFF\xFE") return Encoding::kUtf16Le;
    if (firstLine.substr(0, 2) == "\xFE\xFF") return Encoding::kUtf16Be;
    return std::nullopt;
}

Utf16Lines::Utf16Lines(bool bigEndian, std::function<int()> next)
    : bigEndian_(bigEndian), next_(std::move(next)) {}

// A unit already peeked comes first, so none is lost or read twice. Real units are 0 to FFFF,
// which leaves the negative values free for the two kinds of file end. The bytes 2D 4E give 4E2D
// in little-endian order.
long Utf16Lines::takeUnit() {
    if (peeked_) {
        long unit = *peeked_;
        peeked_.reset();
        return unit;
    }
    int first = next_();
    if (first < 0) return kNoUnit;
    int second = next_();
    if (second < 0) return kLoneByte;
    return bigEndian_ ? (first << 8 | second) : (second << 8 | first);
}

long Utf16Lines::peekUnit() {
    if (!peeked_) peeked_ = takeUnit();
    return *peeked_;
}

// A Ctrl-Z is only peeked at here and stays for read. A lone byte does not count as the end: one
// more read must come to report it as a fault.
bool Utf16Lines::atEnd() {
    if (ended_) return true;
    long unit = peekUnit();
    return unit == kNoUnit || unit == static_cast<long>(kCtrlZ);
}

// Whole characters while they fit; from the first that does not, the line is too long and the
// rest of it is passed over.
void Utf16Lines::add(char32_t character, CodeLine& line) {
    if (line.tooLong) return;
    std::optional<std::string> bytes = inCp936(character);
    if (!bytes) {
        if (line.fault == LineFault::kNone) line.fault = LineFault::kUnconvertible;
        return;
    }
    if (line.text.size() + bytes->size() > Str::capacity()) {
        line.tooLong = true;
        return;
    }
    line.text += *bytes;
}

CodeLine Utf16Lines::read() {
    CodeLine line;
    auto broken = [&] {
        if (!line.tooLong && line.fault == LineFault::kNone) line.fault = LineFault::kNotUtf16;
    };
    while (!ended_) {
        long unit = takeUnit();
        if (unit == kNoUnit || unit == static_cast<long>(kCtrlZ)) {
            ended_ = true;
        } else if (unit == kLoneByte) {
            broken();
            ended_ = true;
        } else if (unit == static_cast<long>(kLineFeed)) {
            break;
        } else if (unit == static_cast<long>(kCarriageReturn)) {
            if (peekUnit() == static_cast<long>(kLineFeed)) takeUnit();
            break;
        } else if (isHighSurrogate(unit) && isLowSurrogate(peekUnit())) {
            long low = takeUnit();
            add(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                    (static_cast<char32_t>(low) - 0xDC00),
                line);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            broken();
        } else {
            add(static_cast<char32_t>(unit), line);
        }
    }
    return line;
}

// The two reads step over the byte-order mark, so the file must stand at its first byte. The
// callback holds this object's address: it must stay where it was built while lines are read.
CodeLines::CodeLines(TextFile& file, Encoding encoding) : file_(file), encoding_(encoding) {
    if (encoding == Encoding::kUtf16Le || encoding == Encoding::kUtf16Be) {
        file_.readByte();
        file_.readByte();
        utf16_.emplace(encoding == Encoding::kUtf16Be, [this] { return file_.readByte(); });
    }
}

CodeLine CodeLines::read() {
    if (utf16_) return utf16_->read();
    if (encoding_ == Encoding::kCp936) {
        CodeLine line{file_.readLine()};
        line.tooLong = file_.lastLineCut();
        return line;
    }
    // Enough bytes for any line that fits once converted: a line cut here is too long.
    const std::string raw = file_.readLongLine(kUtf8LineLimit);
    const bool cut = file_.lastLineCut();
    const bool first = first_;
    first_ = false;
    const std::string_view text = utf8LineText(raw, first, cut);
    std::optional<std::string> cp936 = utf8ToCp936(text);
    if (!cp936) return utf8ByCharacter(text);
    CodeLine line;
    line.tooLong = cut || cp936->size() > Str::capacity();
    line.text = wholeCharactersWithin(*cp936, Str::capacity());
    return line;
}

bool CodeLines::atEnd() {
    return utf16_ ? utf16_->atEnd() : file_.atEnd();
}

namespace {

std::int64_t outlineLinesIn(TextFile& file, Encoding encoding) {
    CodeLines lines(file, encoding);
    std::int64_t count = 0;
    do {
        if (!lines.read().text.empty()) ++count;
    } while (!lines.atEnd());
    return count;
}

}  // namespace

Survey surveyCodeFile(TextFile& file, std::string_view name) {
    Survey survey;
    file.openForReading(name);
    Str line = file.readLine();
    if (std::optional<Encoding> utf16 = utf16Mark(line)) {
        // The first line was read by byte rules, which cut UTF-16 in the wrong places, so the
        // count starts again from the first byte.
        file.close();
        file.openForReading(name);
        survey.encoding = *utf16;
        survey.outlineLines = outlineLinesIn(file, *utf16);
        file.close();
        return survey;
    }
    // The vote and the count in one pass; a first line of the mark alone holds no name.
    EncodingVote vote;
    const bool markAlone = line == kByteOrderMark;
    for (;;) {
        vote.line(line);
        if (!line.empty()) ++survey.outlineLines;
        if (file.atEnd()) break;
        line = file.readLine();
    }
    file.close();
    survey.encoding = vote.utf8() ? Encoding::kUtf8 : Encoding::kCp936;
    // The loop counted the mark's three bytes as text. A file of the mark alone on its first line
    // and two names below counts 3, corrected to 2.
    if (survey.encoding == Encoding::kUtf8 && markAlone) --survey.outlineLines;
    return survey;
}

std::optional<NameFault> nameFault(std::string_view name) {
    for (char c : name) {
        // Where char is signed, CP936 bytes from 80 up would be negative and pass for control
        // bytes without the cast.
        auto b = static_cast<std::uint8_t>(c);
        if (b < 0x20) return NameFault{b};
    }
    return std::nullopt;
}

}  // namespace tolvandrick::codetext
