/*
 * Turns entries into lines of text and back, and decides whether an entry belongs to a given
 * folder. text() writes the heading, then for each entry the line from lineOf with a digest of
 * that line behind it. parse() hands each complete line to entryOf, which checks the digest before
 * it reads the fields and gives nothing if a test fails, so a damaged line costs its own entry and
 * the rest are still read. lineOf and entryOf have to agree on the order and form of the fields.
 */
#include "core/file_record.h"

#include <array>

namespace tolvandrick::record {
namespace {

constexpr std::string_view kHeading = "Tolvandrick file record 1";
// entryOf casts a letter to Kind only if it stands here; an entry of a kind left out would be
// written but dropped on reading.
constexpr std::string_view kKinds = "RFTCLWX";
// Kind, open mark, eight numbers, three byte strings and the check: 1 + 1 + 8 + 3 + 1.
constexpr std::size_t kFields = 14;
constexpr char kHexDigits[] = "0123456789abcdef";

void addNumber(std::string& line, std::uint64_t n) {
    char digits[16];
    std::size_t count = 0;
    // Digits come out lowest first and are then added in reverse: 0x1a3 gives 3, a, 1 and is
    // written as 1a3. The body runs once even for 0, which needs a digit because numberOf refuses
    // an empty field.
    do {
        digits[count++] = kHexDigits[n & 0xF];
        n >>= 4;
    } while (n != 0);
    while (count > 0) line += digits[--count];
}

// Any bytes, as hex digits: a name or a path holds blanks and line ends of its own.
void addBytes(std::string& line, std::string_view bytes) {
    // The mark is no hex digit, so it cannot be taken for bytes, and the field is never empty.
    if (bytes.empty()) {
        line += '-';
        return;
    }
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        line += kHexDigits[b >> 4];
        line += kHexDigits[b & 0xF];
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::uint64_t> numberOf(std::string_view field) {
    // Sixteen hex digits fill 64 bits; one more would push the highest out of n.
    if (field.empty() || field.size() > 16) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : field) {
        const int v = hexValue(c);
        if (v < 0) return std::nullopt;
        n = n << 4 | static_cast<std::uint64_t>(v);
    }
    return n;
}

std::optional<std::string> bytesOf(std::string_view field) {
    if (field == "-") return std::string();
    if (field.empty() || field.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); i += 2) {
        const int high = hexValue(field[i]);
        const int low = hexValue(field[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

std::string lineOf(const Entry& e) {
    std::string line;
    line += static_cast<char>(e.kind);
    line += e.open ? " O " : " M ";
    for (std::uint64_t n :
         {e.owner.id, e.owner.started, e.folderIdentity.volume, e.folderIdentity.index,
          e.fileIdentity.volume, e.fileIdentity.index, e.size, e.digest}) {
        addNumber(line, n);
        line += ' ';
    }
    addBytes(line, e.folderPath);
    line += ' ';
    addBytes(line, e.name);
    line += ' ';
    addBytes(line, e.detail);
    return line;
}

std::optional<Entry> entryOf(std::string_view line) {
    std::array<std::string_view, kFields> fields;
    std::size_t count = 0;
    // The bound includes line.size() so that a blank at the end still yields an empty last field,
    // which the tests below then refuse.
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (count == kFields) return std::nullopt;
        fields[count++] = line.substr(at, end - at);
        at = end + 1;
    }
    if (count != kFields) return std::nullopt;
    // The check is the digest of the line before it.
    const std::size_t checked = line.size() - fields[kFields - 1].size() - 1;
    const std::optional<std::uint64_t> check = numberOf(fields[kFields - 1]);
    if (!check || *check != digestOf(line.substr(0, checked))) return std::nullopt;
    Entry e;
    if (fields[0].size() != 1 || kKinds.find(fields[0][0]) == std::string_view::npos) {
        return std::nullopt;
    }
    e.kind = static_cast<Kind>(fields[0][0]);
    if (fields[1] != "O" && fields[1] != "M") return std::nullopt;
    e.open = fields[1] == "O";
    // Same order as the list in lineOf. If the two differed, values would land in the wrong
    // members and the digest would still match.
    std::uint64_t* numbers[] = {&e.owner.id,
                                &e.owner.started,
                                &e.folderIdentity.volume,
                                &e.folderIdentity.index,
                                &e.fileIdentity.volume,
                                &e.fileIdentity.index,
                                &e.size,
                                &e.digest};
    for (std::size_t i = 0; i < 8; ++i) {
        const std::optional<std::uint64_t> n = numberOf(fields[2 + i]);
        if (!n) return std::nullopt;
        *numbers[i] = *n;
    }
    std::string* strings[] = {&e.folderPath, &e.name, &e.detail};
    for (std::size_t i = 0; i < 3; ++i) {
        std::optional<std::string> bytes = bytesOf(fields[10 + i]);
        if (!bytes) return std::nullopt;
        *strings[i] = std::move(*bytes);
    }
    if (e.name.empty()) return std::nullopt;
    return e;
}

}  // namespace

void Digest::add(std::string_view bytes) {
    for (char c : bytes) {
        // The FNV-1a step: XOR first, then multiply modulo 2^64. The cast keeps bytes of 128 and
        // up from being sign-extended into the upper bits. With any change here, lines already
        // written would fail their check.
        value_ ^= static_cast<unsigned char>(c);
        value_ *= 0x100000001b3ULL;
    }
}

std::uint64_t digestOf(std::string_view bytes) {
    Digest d;
    d.add(bytes);
    return d.value();
}

std::vector<Entry> parse(std::string_view text) {
    std::vector<Entry> entries;
    std::size_t at = text.find('\n');
    if (at == std::string_view::npos || text.substr(0, at) != kHeading) return entries;
    ++at;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) break;  // a line cut off
        if (std::optional<Entry> e = entryOf(text.substr(at, end - at))) {
            entries.push_back(std::move(*e));
        }
        at = end + 1;
    }
    return entries;
}

std::string text(const std::vector<Entry>& entries) {
    std::string out(kHeading);
    out += '\n';
    for (const Entry& e : entries) {
        const std::string line = lineOf(e);
        out += line;
        out += ' ';
        std::string check;
        // The digest leaves out the blank added above, just as entryOf cuts it off before
        // comparing.
        addNumber(check, digestOf(line));
        out += check;
        out += '\n';
    }
    return out;
}

namespace {

// "X:" and the rest of a path that begins with a drive letter; nothing for any other path.
std::optional<std::string_view> belowDriveLetter(std::string_view path) {
    if (path.size() < 3 || path[1] != ':' ||
        !((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        return std::nullopt;
    }
    return path.substr(2);
}

}  // namespace

// With both identities known, the paths count only when the identities differ but the file index
// agrees: volume 1, index 7, C:\work matches volume 2, index 7, D:\work, as both leave \work. If
// either is unknown, the whole paths must be equal byte for byte, and an empty path matches
// nothing.
bool inFolder(const Entry& entry, const Identity& folderIdentity, std::string_view folderPath) {
    if (entry.folderIdentity.known() && folderIdentity.known()) {
        if (entry.folderIdentity == folderIdentity) return true;
        // Wine makes a drive's serial number of its letter: the same folder under another
        // letter keeps its file index and its path below the letter.
        const std::optional<std::string_view> was = belowDriveLetter(entry.folderPath);
        const std::optional<std::string_view> is = belowDriveLetter(folderPath);
        return entry.folderIdentity.index == folderIdentity.index && was && is && *was == *is;
    }
    return !folderPath.empty() && entry.folderPath == folderPath;
}

}  // namespace tolvandrick::record
