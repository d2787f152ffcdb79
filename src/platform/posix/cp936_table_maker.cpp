// Writes the CP936 tables the POSIX build converts with, as a C++ source, from the host's own
// iconv: the program and the stand-in interpreter then convert exactly as iconv does, without
// loading its modules in every run. Run at build time; fails the build when iconv does not
// behave as the tables assume.
//
// Usage: cp936_table_maker OUTPUT.cpp

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

enum class Outcome { kConverted, kIncomplete, kInvalid };

struct Result {
    Outcome outcome;
    std::u32string text;
};

Result convert(iconv_t cd, const std::string& input) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char32_t out[16];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* dst = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    std::size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
    Result r{Outcome::kConverted, {}};
    if (done == static_cast<std::size_t>(-1))
        r.outcome = errno == EINVAL ? Outcome::kIncomplete : Outcome::kInvalid;
    r.text.assign(out, (sizeof out - outLeft) / sizeof(char32_t));
    return r;
}

[[noreturn]] void stop(const char* why, unsigned value) {
    std::fprintf(stderr, "cp936_table_maker: %s (0x%X)\n", why, value);
    std::exit(1);
}

void writeTable(std::FILE* out, const char* name, const std::vector<std::uint16_t>& values) {
    std::fprintf(out, "extern const std::uint16_t %s[%zu];\nconst std::uint16_t %s[%zu] = {", name,
                 values.size(), name, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::fprintf(out, "%s0x%X,", i % 16 ? "" : "\n", values[i]);
    }
    std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cp936_table_maker OUTPUT.cpp\n");
        return 2;
    }
    iconv_t toUnicode = iconv_open("UTF-32LE", "CP936");
    iconv_t fromUnicode = iconv_open("CP936", "UTF-32LE");
    if (toUnicode == reinterpret_cast<iconv_t>(-1) || fromUnicode == reinterpret_cast<iconv_t>(-1))
        stop("iconv knows no CP936", 0);

    // Bytes below 0x80 stand for themselves; above, a byte is a character of its own, the lead
    // byte of a pair, or no character at all.
    std::vector<std::uint16_t> singles(128, 0);
    std::vector<std::uint16_t> leads(128, 0);
    for (unsigned b = 0; b < 256; ++b) {
        Result r = convert(toUnicode, std::string(1, static_cast<char>(b)));
        if (b < 0x80) {
            if (r.outcome != Outcome::kConverted || r.text != std::u32string(1, b))
                stop("a byte below 0x80 that is not itself", b);
        } else if (r.outcome == Outcome::kConverted) {
            if (r.text.size() != 1 || r.text[0] == 0 || r.text[0] > 0xFFFF)
                stop("an unexpected single byte", b);
            singles[b - 0x80] = static_cast<std::uint16_t>(r.text[0]);
        } else if (r.outcome == Outcome::kIncomplete) {
            leads[b - 0x80] = 1;
        }
    }
    // Every pair a lead byte starts: one character of the BMP, or nothing at all.
    std::vector<std::uint16_t> pairs(std::size_t{128} * 256, 0);
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        if (!leads[lead - 0x80]) continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            Result r = convert(toUnicode, pair);
            if (r.outcome == Outcome::kIncomplete)
                stop("a pair that asks for more", lead << 8 | trail);
            if (r.outcome == Outcome::kInvalid) continue;
            if (r.text.size() != 1 || r.text[0] == 0 || r.text[0] > 0xFFFF)
                stop("a pair that is not one character", lead << 8 | trail);
            pairs[(lead - 0x80) * 256 + trail] = static_cast<std::uint16_t>(r.text[0]);
        }
    }
    // The way back, for every code point: one byte, a pair, or nothing; nothing outside the BMP.
    std::vector<std::uint16_t> back(0x10000, 0);
    for (std::uint32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        char32_t c = cp;
        iconv(fromUnicode, nullptr, nullptr, nullptr, nullptr);
        char out[8];
        char* in = reinterpret_cast<char*>(&c);
        std::size_t inLeft = sizeof c;
        char* dst = out;
        std::size_t outLeft = sizeof out;
        if (iconv(fromUnicode, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1))
            continue;
        std::size_t n = sizeof out - outLeft;
        // iconv drops the tag characters without a word; the tables' user does the same.
        if (n == 0 && cp >= 0xE0000 && cp <= 0xE007F) continue;
        if (n == 0 || cp > 0xFFFF) stop("a code point outside the BMP that CP936 holds", cp);
        auto b0 = static_cast<unsigned char>(out[0]);
        if (n == 1 && cp < 0x80 && b0 == cp) continue;
        if (n == 1 && b0 >= 0x80) {
            back[cp] = b0;
        } else if (n == 2 && b0 >= 0x80 && leads[b0 - 0x80]) {
            back[cp] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(out[1]));
        } else {
            stop("an unexpected way back", cp);
        }
    }
    iconv_close(toUnicode);
    iconv_close(fromUnicode);

    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) stop("cannot write the output", 0);
    std::fprintf(out,
                 "// Made by cp936_table_maker from the host's iconv at build time.\n"
                 "#include <cstdint>\n\nnamespace tolvandrick::cp936tables {\n\n");
    writeTable(out, "kHighSingles", singles);
    writeTable(out, "kLeadBytes", leads);
    writeTable(out, "kPairs", pairs);
    writeTable(out, "kBack", back);
    std::fprintf(out, "}  // namespace tolvandrick::cp936tables\n");
    if (std::fclose(out) != 0) stop("cannot write the output", 0);
    return 0;
}
