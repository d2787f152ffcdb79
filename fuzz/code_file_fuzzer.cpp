// The bytes of a code file, read the way the tree builder reads its working copy: the first pass
// that decides the encoding and counts the folders, then every line through the depth count and
// the builder's own step logic (steps::TreeWalk), with the folder of every md taken as made
// unless Windows refuses its name. Checks the line rules against a plain model of them; that
// every md command is one command making one folder: at most 255 bytes, "md \"" in front, no
// line break, no double quote of the path's own, every percent sign doubled, naming the path the
// steps made; that the cut-backs keep a prefix ending on a real backslash; that a line below one
// no command asked for is not asked for either; and, in an outline of plain names, that a path
// holds one backslash a level, whichever lines were not asked for.

#include <algorithm>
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
#include "outline/messages.h"
#include "outline/path_steps.h"
#include "platform/charset.h"
#include "platform/files.h"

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

// The reason a line is not asked for on its own account, as the builder tells it.
std::optional<messages::NotMade> ownFault(const Str& name) {
    if (auto fault = codetext::nameFault(name)) {
        return fault->byte == '\t' ? messages::NotMade::kTabInName
                                   : messages::NotMade::kControlByte;
    }
    if (name.view().find(':') != std::string_view::npos) return messages::NotMade::kRefusedName;
    return std::nullopt;
}

// A name that is one level of a path and nothing more: not empty, no real backslash of its own,
// and no lone lead byte at its end that would take the next backslash for its second byte.
bool plainName(const Str& name) {
    const std::vector<bool> real = cp936::realBackslashes(name.view());
    return !name.empty() && std::find(real.begin(), real.end(), true) == real.end() &&
           !cp936::endsInLoneLead(name.view());
}

std::int32_t realBackslashCount(std::string_view path) {
    const std::vector<bool> real = cp936::realBackslashes(path);
    return static_cast<std::int32_t>(std::count(real.begin(), real.end(), true));
}

// The builder's steps over the lines, checked line by line against what they must do. The
// folders on the chain of the current line, by depth: whether each is there (a level no line
// stood at counts as there, as the working folder and the drive's root are).
class StepChecks {
  public:
    // False when the build stops (a depth jump).
    bool line(std::int32_t NOW, const Str& X, bool tooLong) {
        const Str before = PATH;
        const std::int32_t lastBefore = LAST;
        const bool afterMade = !notAskedAt_;
        if (notAskedAt_ && NOW <= *notAskedAt_) notAskedAt_.reset();
        const bool belowNotAsked = notAskedAt_.has_value();
        chain_.resize(static_cast<std::size_t>(std::min(NOW, lastBefore + 1)), true);

        const steps::Step step = walk_.take(NOW, X.view(), tooLong);
        expect((step.kind == steps::Step::Kind::kDepthJump) == (NOW > lastBefore + 1),
               "a depth jump is a line more than one level below the line before");
        if (step.kind == steps::Step::Kind::kDepthJump) {
            expect(PATH == before && LAST == lastBefore, "a depth jump changes nothing");
            return false;
        }
        expect(LAST == NOW, "every line's depth is the next line's last");

        const std::optional<messages::NotMade> own =
            tooLong ? std::optional(messages::NotMade::kTooLong) : ownFault(X);
        if (step.kind == steps::Step::Kind::kNotAsked) {
            expect(PATH == before, "a line not asked for leaves the path of the folder made last");
            if (own) {
                expect(step.why == *own, "a name's own fault is told first");
            } else if (belowNotAsked) {
                expect(step.why == messages::NotMade::kParentNotMade,
                       "a line below one not asked for is told its parent is missing");
            } else {
                expect(step.why == messages::NotMade::kTooLong ||
                           step.why == messages::NotMade::kNetworkPath,
                       "else the path is too long, or leaves the disk");
            }
            if (!belowNotAsked) notAskedAt_ = NOW;
            chain_.push_back(false);
            return true;
        }
        expect(!own && !belowNotAsked, "a line is asked for only when nothing keeps it");
        checkMade(step, before, lastBefore, NOW, X, afterMade);
        // md of a name Windows refuses makes nothing; a line below it is told its parent is
        // missing, and only such a line.
        const bool made = !steps::refusedByWindows(step.folder);
        if (!made) {
            const bool parentMissing =
                std::find(chain_.begin(), chain_.end(), false) != chain_.end();
            expect(walk_.madeNothing() == parentMissing,
                   "a folder not made is put down to its parent exactly when that is missing");
        }
        chain_.push_back(made);
        return true;
    }

  private:
    void checkMade(const steps::Step& step, const Str& before, std::int32_t lastBefore,
                   std::int32_t NOW, const Str& X, bool afterMade) {
        checkCommand(step.command, PATH);
        for (char c : step.command.view()) {
            expect(static_cast<unsigned char>(c) >= 32, "no control byte in a command");
        }
        expect(step.command.last() == '"', "no command is cut");
        expect(step.command == steps::makeFolderCommand(PATH), "the command is md of the path");
        expect(step.folder == withoutQuotes(PATH.view()), "the folder is the path md names");
        expect(!hostNameTooLong(PATH.view()), "no name longer than the disk keeps is asked for");
        const std::string_view folder = step.folder;
        auto separator = [&](std::size_t i) {
            return i < folder.size() && (folder[i] == '\\' || folder[i] == '/');
        };
        expect(!(separator(0) && separator(1)), "no md names a network share or a device");
        expect(PATH.size() >= X.size() && PATH.view().substr(PATH.size() - X.size()) == X.view(),
               "the path ends in the line's name");
        const Str kept = PATH.view().substr(0, PATH.size() - X.size());
        if (!afterMade) {
            // Behind the place of a line not asked for, which was put on the path made last.
            const std::string on = before.str() + "\\";
            expect(on.compare(0, kept.size(), kept.view()) == 0 &&
                       (kept.empty() || kept.last() == '\\'),
                   "after a line not asked for, the path keeps a prefix of the one made last");
        } else if (NOW == lastBefore) {
            checkSiblingCutBack(before, kept);
        } else if (NOW == lastBefore + 1) {
            expect(kept == before + "\\", "a child goes below the path made last");
        } else {
            checkBackUpWalk(before, lastBefore, NOW, kept);
        }
        plain_ = plain_ && plainName(X);
        if (plain_) {
            expect(realBackslashCount(PATH.view()) == NOW,
                   "in an outline of plain names a path holds one backslash a level");
        }
    }

    Str PATH;
    std::int32_t LAST = 0;
    steps::TreeWalk walk_{PATH, LAST, hostNameTooLong};
    std::optional<std::int32_t> notAskedAt_;
    std::vector<bool> chain_;
    bool plain_ = true;
};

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
    StepChecks steps;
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
                if (line.fault != codetext::LineFault::kNone) {
                    stopped = true;  // the builder stops on such a line
                    break;
                }
            } else {
                expect(line.fault == codetext::LineFault::kNone,
                       "a UTF-8 line that converts is used");
                const bool tooLong = cut || cp936->size() > 255;
                expect(line.tooLong == tooLong, "a UTF-8 line is too long past 255 bytes of CP936");
                expect(tooLong ? cp936->compare(0, line.text.size(), line.text.view()) == 0
                               : line.text == *cp936,
                       "the build reads the model's lines, converted");
            }
            expect(!cp936::endsInLoneLead(line.text.view()), "a UTF-8 line ends on a character");
        } else {
            expect(line.text.view() == std::string_view(modelLine).substr(0, 255),
                   "the build reads the model's lines");
            expect(line.tooLong == (modelLine.size() > 255), "a line is too long past 255 bytes");
        }
        Str X = line.text;
        if (X.empty()) continue;
        std::int32_t NOW = 0;
        while (X.first() == '\t') {
            ++NOW;
            X.erase(1);
        }
        if (!steps.line(NOW, X, line.tooLong)) {
            stopped = true;  // a depth jump stops the build
            break;
        }
    } while (!lines.atEnd());
    if (F.isOpen()) F.close();
    if (!stopped) {
        expect(static_cast<std::size_t>(lineNumber) == model.size(),
               "every line of the model read");
    }
    return 0;
}
