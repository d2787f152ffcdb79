// The bytes of a code file, read the way the tree builder reads its working copy: the first pass
// that decides the encoding and counts the folders, then every line through the depth count, the
// lines kept from every command, the path steps and the md command. Checks the line rules against
// a plain model of them, and that every md command is one command making one folder: at most 255
// bytes, "md \"" in front, no line break, no double quote of the path's own, every percent sign
// doubled, and the path it names is the path the steps made.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cp936.h"
#include "exec/text_file.h"
#include "expect.h"
#include "memory_file.h"
#include "outline/code_lines.h"
#include "outline/code_text.h"
#include "outline/path_steps.h"
#include "platform/charset.h"

using namespace tolvandrick;
using fuzz::expect;

namespace {

constexpr std::uint8_t kCtrlZ = 26;

// The line rules, spelled out once more byte by byte; each line whole, however long.
std::vector<std::string> modelLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    auto ended = [&] { return at == size || data[at] == kCtrlZ; };
    do {
        std::string text;
        while (at < size && data[at] != '\r' && data[at] != '\n' && data[at] != kCtrlZ) {
            text.push_back(static_cast<char>(data[at]));
            ++at;
        }
        if (at < size && data[at] == '\n') {
            ++at;
        } else if (at < size && data[at] == '\r') {
            ++at;
            if (at < size && data[at] == '\n') ++at;
        }
        lines.push_back(text);
    } while (!ended());
    return lines;
}

std::string withoutQuotes(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '"') out += c;
    }
    return out;
}

void checkCommand(const Str& command, const Str& path) {
    std::string_view text = command.view();
    expect(text.substr(0, 4) == "md \"", "an md command starts with md and a double quote");
    expect(text.find_first_of("\r\n") == std::string_view::npos, "no line break in a command");

    const std::string named = withoutQuotes(path.view());
    std::size_t literalSize = named.size();
    for (char c : named) literalSize += c == '%';
    std::string_view body = text.substr(4);
    const bool whole = literalSize <= 250;
    if (whole) {
        expect(!body.empty() && body.back() == '"', "a path of 250 bytes or less is closed");
        body.remove_suffix(1);
    } else {
        expect(text.size() == 255, "a longer path fills the command");
    }
    expect(body.find('"') == std::string_view::npos, "no double quote inside the path");

    // Undoubling the percent signs gives back the path; only a cut may split the last pair.
    std::string undoubled;
    for (std::size_t i = 0; i < body.size(); ++i) {
        undoubled += body[i];
        if (body[i] != '%') continue;
        if (i + 1 < body.size()) {
            expect(body[i + 1] == '%', "every percent sign is doubled");
            ++i;
        } else {
            expect(!whole, "a lone percent sign only where the cut split its pair");
        }
    }
    if (whole) {
        expect(undoubled == named, "the command names the path the steps made");
    } else {
        expect(named.compare(0, undoubled.size(), undoubled) == 0,
               "a cut command names the start of the path");
    }
}

// The cut-back keeps the path up to its last real backslash.
void checkSiblingCutBack(const Str& path, const Str& kept) {
    expect(path.view().substr(0, kept.size()) == kept.view(), "the cut-back keeps a prefix");
    auto real = cp936::realBackslashes(path.view());
    expect(kept.empty() || real[kept.size()], "the cut-back ends on a real backslash");
    for (std::size_t p = kept.size() + 1; p <= path.size(); ++p) {
        expect(!real[p], "no real backslash behind the cut-back");
    }
}

// The back-up walk drops exactly last - now folders, not counting a backslash in the last byte.
void checkBackUpWalk(const Str& path, std::int32_t last, std::int32_t now, const Str& kept) {
    expect(path.view().substr(0, kept.size()) == kept.view(), "the walk keeps a prefix");
    auto real = cp936::realBackslashes(path.view());
    std::int32_t dropped = 0;
    for (std::size_t p = kept.size() + 1; p + 1 <= path.size(); ++p) dropped += real[p];
    if (kept.empty()) {
        expect(dropped <= last - now, "a walk to the start passes few enough backslashes");
    } else {
        expect(real[kept.size()], "the walk stops on a real backslash");
        expect(dropped == last - now, "the walk passes one backslash a level");
    }
}

// The encoding's first pass: what it decides, and that it counts every line with text that the
// reading after it gives, and that a UTF-16 line is at most 255 bytes of whole CP936 text.
codetext::Survey checkSurvey(const fuzz::MemoryFile& file, const std::vector<std::string>& model) {
    TextFile F;
    const codetext::Survey survey = codetext::surveyCodeFile(F, file.name());
    const bool utf16 = survey.encoding == codetext::Encoding::kUtf16Le ||
                       survey.encoding == codetext::Encoding::kUtf16Be;
    expect(utf16 == codetext::utf16Mark(model.front()).has_value(),
           "a UTF-16 mark on the first line makes a UTF-16 file");
    F.openForReading(file.name());
    codetext::CodeLines lines(F, survey.encoding);
    std::int64_t withText = 0;
    std::int64_t faulty = 0;  // the build stops on the first: whether it counts plays no part
    do {
        codetext::CodeLine line = lines.read();
        if (line.fault != codetext::LineFault::kNone) {
            ++faulty;
            continue;
        }
        withText += !line.text.empty();
        if (!utf16) continue;
        expect(line.text.view().find_first_of("\r\n") == std::string_view::npos,
               "a UTF-16 line holds no line end");
        expect(!cp936::endsInLoneLead(line.text.view()), "a UTF-16 line ends on a whole character");
    } while (!lines.atEnd());
    F.close();
    expect(withText <= survey.outlineLines && survey.outlineLines <= withText + faulty,
           "the survey counts the lines with text");
    return survey;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    file.hold(data, size);
    const std::vector<std::string> model = modelLines(data, size);
    const codetext::Survey survey = checkSurvey(file, model);
    if (survey.encoding != codetext::Encoding::kCp936 &&
        survey.encoding != codetext::Encoding::kUtf8) {
        return 0;  // UTF-16: the byte model does not apply
    }
    const bool utf8 = survey.encoding == codetext::Encoding::kUtf8;

    TextFile F;
    F.openForReading(file.name());
    codetext::CodeLines lines(F, survey.encoding);
    Str PATH;
    std::int32_t LAST = 0;
    std::int64_t lineNumber = 0;
    bool stopped = false;
    do {
        codetext::CodeLine line = lines.read();
        expect(static_cast<std::size_t>(lineNumber) < model.size(), "no more lines than the model");
        const std::string& modelLine = model[static_cast<std::size_t>(lineNumber)];
        ++lineNumber;
        if (utf8) {
            // Read as far as a line that fits once converted may reach; the rest is too long.
            const bool cut = modelLine.size() > codetext::kUtf8LineLimit;
            std::optional<std::string> cp936 = utf8ToCp936(codetext::utf8LineText(
                std::string_view(modelLine).substr(0, codetext::kUtf8LineLimit), lineNumber == 1,
                cut));
            if (!cp936) {
                // What does not convert makes the line unusable, or lies past its 255 bytes of
                // CP936, where the line is too long whatever it holds.
                expect(line.fault != codetext::LineFault::kNone || line.tooLong,
                       "a UTF-8 line that does not convert is refused or too long");
                expect(line.fault != codetext::LineFault::kNone || line.text.size() >= 254,
                       "a line too long fills its 255 bytes but for a character");
                stopped = true;  // the builder stops on such a line, or names it
                break;
            }
            expect(line.fault == codetext::LineFault::kNone, "a UTF-8 line that converts is used");
            const bool tooLong = cut || cp936->size() > 255;
            expect(line.tooLong == tooLong, "a UTF-8 line is too long past 255 bytes of CP936");
            expect(tooLong ? cp936->compare(0, line.text.size(), line.text.view()) == 0
                           : line.text == *cp936,
                   "the build reads the model's lines, converted");
            expect(!cp936::endsInLoneLead(line.text.view()), "a UTF-8 line ends on a character");
        } else {
            expect(line.text.view() == std::string_view(modelLine).substr(0, 255),
                   "the build reads the model's lines");
            expect(line.tooLong == (modelLine.size() > 255), "a line is too long past 255 bytes");
        }
        if (line.tooLong) {
            stopped = true;  // named with the lines below it, never made
            break;
        }
        Str X = line.text;
        if (X.empty()) continue;
        std::int32_t NOW = 0;
        while (X.first() == '\t') {
            ++NOW;
            X.erase(1);
        }
        if (NOW > LAST + 1) {
            stopped = true;  // a depth jump stops the build
            break;
        }
        // A line the builder keeps from every command (a control byte, a drive-relative name, a
        // path too long for one command) is named, with those below it: the model ends there.
        const std::string whole = steps::nextPath(PATH.view(), LAST, NOW, X.view());
        if (codetext::nameFault(X) || X.view().find(':') != std::string_view::npos ||
            !steps::fitsOneCommand(whole)) {
            stopped = true;
            break;
        }
        if (NOW == LAST) {
            Str kept = steps::siblingCutBack(PATH);
            checkSiblingCutBack(PATH, kept);
            PATH = kept + X;
        } else if (NOW == LAST + 1) {
            PATH = PATH + "\\" + X;
        } else if (NOW < LAST) {
            Str kept = steps::backUpWalk(PATH, LAST, NOW);
            checkBackUpWalk(PATH, LAST, NOW, kept);
            PATH = kept + X;
        }
        expect(PATH.view() == whole, "the path steps on a path of any length agree");
        const Str command = steps::makeFolderCommand(PATH);
        checkCommand(command, PATH);
        for (char c : command.view()) {
            expect(static_cast<unsigned char>(c) >= 32, "no control byte in a command");
        }
        expect(command.last() == '"', "no command is cut");
        LAST = NOW;
    } while (!lines.atEnd());
    if (F.isOpen()) F.close();
    if (!stopped) {
        expect(static_cast<std::size_t>(lineNumber) == model.size(),
               "every line of the model read");
    }
    return 0;
}
