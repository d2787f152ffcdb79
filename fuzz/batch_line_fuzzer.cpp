// The stand-in interpreter's reading of batch lines: percent expansion, the split into commands
// and redirections, and the split into arguments. Two ways in:
//
// First byte even: the rest is a batch file, read line by line. Nothing may crash; on lines of
// ASCII a plain model of the quoting rules (double quotes make & | < > ^ plain, outside them a
// caret makes the next byte plain) bounds the operators found, tells whether a line continues
// on the next, and gives the arguments; with no variable defined no percent sign is left that
// the line did not write doubled.
//
// First byte odd: the rest is outside text (an outline path, a typed location or folder) put
// into each command line the program writes with it, the way the program writes it. Every such
// line must do its one command only: no variable expanded, no operator, no redirection but the
// program's own, no continuation onto the next line, and the text arriving as one argument
// equal to what was typed (the start of it where the command was cut at 255 bytes).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/short_string.h"
#include "expect.h"
#include "hostcmd/batch_file.h"
#include "hostcmd/batch_line.h"
#include "memory_file.h"
#include "outline/location.h"
#include "outline/outside_text.h"
#include "outline/path_steps.h"

using namespace tolvandrick;
using fuzz::expect;

namespace {

const std::string kSentinel = "<EXPANDED>";

hostcmd::Expansion everythingDefined() {
    hostcmd::Expansion with;
    with.arguments.assign(10, kSentinel);
    with.variable = [](std::string_view) { return std::optional<std::string>(kSentinel); };
    with.fullName = [](std::size_t, std::string_view name) {
        return "C:\\work\\" + std::string(name);
    };
    return with;
}

hostcmd::Expansion nothingDefined() {
    hostcmd::Expansion with;
    with.variable = [](std::string_view) { return std::optional<std::string>(); };
    with.fullName = [](std::size_t, std::string_view name) {
        return "C:\\work\\" + std::string(name);
    };
    return with;
}

bool ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The quoting rules, for a line of ASCII.
struct LineModel {
    std::size_t operators = 0;     // & and | outside double quotes, a doubled one counted once
    std::size_t redirections = 0;  // < and > outside double quotes
    bool continues = false;        // ends in a caret outside double quotes
};

LineModel modelLine(std::string_view line) {
    LineModel model;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
        } else if (c == '^') {
            if (i + 1 == line.size()) model.continues = true;
            ++i;
        } else if (c == '&' || c == '|') {
            ++model.operators;
            if (i + 1 < line.size() && line[i + 1] == c) ++i;
        } else if (c == '<' || c == '>') {
            ++model.redirections;
        }
    }
    return model;
}

// Arguments as the delimiters outside double quotes part them.
std::vector<std::string> modelArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false;
    for (char c : text) {
        bool delimiter = c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
        if (!quoted && delimiter) {
            if (!current.empty()) arguments.push_back(current);
            current.clear();
            continue;
        }
        if (c == '"') quoted = !quoted;
        current += c;
    }
    if (!current.empty()) arguments.push_back(current);
    return arguments;
}

void checkLine(const std::string& line) {
    std::string bare = hostcmd::expandPercents(line, nothingDefined());
    if (line.find("%%") == std::string::npos) {
        expect(bare.find('%') == std::string::npos,
               "with nothing defined only a doubled percent sign leaves one");
    }
    std::string expanded = hostcmd::expandPercents(line, everythingDefined());
    for (const std::string& text : {line, bare, expanded}) {
        std::vector<hostcmd::Command> commands = hostcmd::splitLine(text);
        expect(!commands.empty(), "a line is at least one command");
        for (const auto& command : commands) hostcmd::splitArguments(command.text);
        bool continues = hostcmd::continuesOnNextLine(text);
        if (!ascii(text)) continue;

        LineModel model = modelLine(text);
        std::size_t redirections = 0;
        for (const auto& command : commands) redirections += command.redirections.size();
        expect(commands.size() <= model.operators + 1,
               "only an & or | outside double quotes starts a command");
        expect(redirections <= model.redirections, "only a < or > outside double quotes redirects");
        expect(continues == model.continues,
               "only a caret outside double quotes at the end continues the line");
        if (model.operators == 0 && model.redirections == 0) {
            expect(
                commands.size() == 1 && commands[0].redirections.empty() && !commands[0].malformed,
                "a line without operators is one command");
        }
        for (const auto& command : commands) {
            if (command.text.find('^') != std::string::npos) continue;  // carets are taken out
            expect(hostcmd::splitArguments(command.text) == modelArguments(command.text),
                   "arguments part at the delimiters outside double quotes");
        }
    }
}

void rawBatchFile(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    file.hold(data, size);
    hostcmd::BatchFile batch(file.name());
    std::string all(reinterpret_cast<const char*>(data), size);
    std::size_t lineEnds = 0, at = 0;
    for (char c : all) lineEnds += c == '\n';
    std::string line;
    std::size_t lines = 0;
    while (batch.next(line) == hostcmd::BatchFile::Read::kLine) {
        expect(line.find_first_of("\r\n") == std::string::npos, "a batch line holds no line end");
        std::size_t end = all.find('\n', at);
        std::string expected = all.substr(at, end == std::string::npos ? end : end - at);
        std::string withoutCr;
        for (char c : expected) {
            if (c != '\r') withoutCr += c;
        }
        expect(line == withoutCr, "a batch line is the file's bytes up to LF, CRs dropped");
        at = end == std::string::npos ? all.size() : end + 1;
        ++lines;
        checkLine(line);
    }
    expect(lines == lineEnds + (size > 0 && all.back() != '\n'), "every line of the file read");
}

// The text as the interpreter takes it: its double quotes and line breaks left out.
std::string typedText(std::string_view text) {
    return outside::unquoted(text);
}

// A command line the program wrote: expanded, it must be one command of the verb, with only the
// redirections given, not continued onto the next line, and these arguments.
std::vector<std::string> oneCommand(const Str& written, std::string_view verb,
                                    std::size_t redirections) {
    std::string expanded = hostcmd::expandPercents(written.view(), everythingDefined());
    expect(expanded.find(kSentinel) == std::string::npos ||
               written.view().find(kSentinel) != std::string_view::npos,
           "no variable or batch argument is expanded from outside text");
    expect(!hostcmd::continuesOnNextLine(expanded), "a command line never continues");
    std::vector<hostcmd::Command> commands = hostcmd::splitLine(expanded);
    expect(commands.size() == 1, "a command line is one command");
    expect(!commands[0].malformed, "a command line is well formed");
    expect(commands[0].redirections.size() == redirections, "only the program's redirections");
    std::string_view text = commands[0].text;
    expect(text.substr(0, verb.size()) == verb, "the command is the program's verb");
    return hostcmd::splitArguments(text.substr(verb.size()));
}

// The argument names the text: all of it when whole, its start when the command was cut.
void expectNames(const std::string& argument, const std::string& text, bool whole) {
    std::string named = hostcmd::unquoted(argument);
    if (whole) {
        expect(named == text, "the argument is the text");
    } else {
        expect(text.compare(0, named.size(), named) == 0, "a cut argument is the text's start");
    }
}

bool fits(const std::string& command) {
    return command.size() <= Str::capacity();
}

void programLines(std::string_view outside) {
    // An outline path (the builder keeps up to 255 bytes of it).
    Str path(outside);
    const std::string pathText = typedText(path.view());
    {
        std::string full = "md \"" + outside::literal(path.view()) + "\"";
        auto arguments = oneCommand(steps::makeFolderCommand(path), "md", 0);
        expect(arguments.size() == 1, "md gets one argument");
        expectNames(arguments[0], pathText, fits(full));
    }

    // A typed location (the line editor takes at most 254 bytes), copied into the working
    // directory, and the working copy deleted after the build.
    Str typed(outside.substr(0, 254));
    const bool blank = outside::needsQuotes(typed.view());
    Str X = location::spaceRule(typed);
    {
        std::string expectedText = typedText(X.view());
        Str written(location::copyText(X, blank));
        auto arguments = oneCommand(written, "copy", 0);
        expect(arguments.size() <= 1, "copy gets at most one argument");
        std::string full =
            "copy " + (blank ? outside::quoted(X.view()) : outside::literal(X.view()));
        if (arguments.empty()) {
            expect(expectedText.empty() || !fits(full), "only an empty location gives none");
        } else {
            expectNames(arguments[0], expectedText, fits(full));
        }
    }
    {
        Str X0 = location::bareName(X, true);
        std::string full = "del " + outside::quoted(X0.view());
        auto arguments = oneCommand(Str(full), "del", 0);
        expect(arguments.size() == 1, "del gets one argument");
        expectNames(arguments[0], typedText(X0.view()), fits(full));
    }

    // A folder of the user's own for the code file, and the listing that checks the copy, as
    // the code file's flow writes them.
    {
        std::string folder = typedText(typed.view());
        std::string copy = "copy Codes.Txt " + outside::quoted(folder);
        auto arguments = oneCommand(Str(copy), "copy", 0);
        expect(arguments.size() == 2 && arguments[0] == "Codes.Txt",
               "the code file and the folder");
        expectNames(arguments[1], folder, fits(copy));
        if (fits(copy)) {
            std::string dir = "dir >Path.Txt " + outside::quoted(folder);
            auto listed = oneCommand(Str(dir), "dir", 1);
            expect(listed.size() == 1, "dir gets the folder");
            expectNames(listed[0], folder, true);
            auto commands = hostcmd::splitLine(hostcmd::expandPercents(dir, nothingDefined()));
            expect(commands[0].redirections[0].target == "Path.Txt", "the listing's own file");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        rawBatchFile(data + 1, size - 1);
    } else {
        std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
        // Outside text reaches a command line without line breaks: the line reader and the line
        // editor both end a line there.
        if (text.find_first_of("\r\n") != std::string_view::npos) return 0;
        programLines(text);
    }
    return 0;
}
