// echo, rem, chcp, MODE, title, cls and exit: the console and the batch file itself.

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "core/ascii.h"
#include "hostcmd/batch_line.h"
#include "hostcmd/cmd_texts.h"
#include "hostcmd/output.h"
#include "hostcmd/verb_support.h"
#include "hostcmd/verbs.h"

namespace tolvandrick::hostcmd::verbs {
namespace {

bool isWord(std::string_view text, std::string_view word) {
    return ascii::equalIgnoringCase(text, word);
}

bool isNumber(std::string_view text) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Terminal sequences take no control bytes from a title: they could end it early.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) out += c;
    }
    return out;
}

}  // namespace

int echo(Interpreter& shell, std::string_view arguments) {
    // The character right after the word only parts it from the text: "echo." is an empty line.
    std::string_view text = arguments.empty() ? arguments : arguments.substr(1);
    bool blankAfterWord = !arguments.empty() && (arguments[0] == ' ' || arguments[0] == '\t');
    if (arguments.empty() || (blankAfterWord && trimmed(text).empty())) {
        say(std::string(shell.echoOn ? text::kEchoIsOn : text::kEchoIsOff) + "\r\n");
        return 0;
    }
    if (blankAfterWord && isWord(trimmed(text), "on")) {
        shell.echoOn = true;
    } else if (blankAfterWord && isWord(trimmed(text), "off")) {
        shell.echoOn = false;
    } else {
        say(std::string(text) + "\r\n");
    }
    return 0;
}

int rem(Interpreter&, std::string_view) {
    return 0;
}

// The interpreter always speaks CP936: that is the only code page it takes.
int chcp(Interpreter&, std::string_view arguments) {
    std::vector<std::string> words = splitArguments(arguments);
    if (words.size() > 1 || (words.size() == 1 && words[0] != "936")) {
        failWith(text::kInvalidCodePage);
    }
    say(std::string(text::kActiveCodePage) + "936\r\n");
    return 0;
}

// "MODE con: COLS=80 LINES=22": a terminal smaller than that is asked to grow to hold it (the
// xterm request to resize the text area), never to shrink; one that holds it already is left
// as the user made it, and so is output that is no terminal. The program gives a grown window
// its own size back at its end.
int mode(Interpreter&, std::string_view arguments) {
    std::vector<std::string> words;
    for (std::string& w : splitArguments(arguments)) words.push_back(unquoted(w));
    if (words.empty()) return 0;
    if (!isWord(words[0], "con") && !isWord(words[0], "con:")) {
        fail(std::string(text::kInvalidParameter) + words[0]);
    }
    std::string columns, lines;
    // "=" parts arguments, so "COLS=80" arrives as "COLS" then "80".
    for (std::size_t i = 1; i < words.size(); i += 2) {
        bool known = isWord(words[i], "cols") || isWord(words[i], "lines");
        if (!known || i + 1 >= words.size() || !isNumber(words[i + 1])) {
            fail(std::string(text::kInvalidParameter) + words[i]);
        }
        (isWord(words[i], "cols") ? columns : lines) = words[i + 1];
    }
    winsize size{};
    if (!isatty(1) || ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return 0;
    }
    const int rows = std::max<int>(size.ws_row, lines.empty() ? 0 : std::atoi(lines.c_str()));
    const int cols = std::max<int>(size.ws_col, columns.empty() ? 0 : std::atoi(columns.c_str()));
    if (rows == size.ws_row && cols == size.ws_col) return 0;
    writeBytes(1, "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t");
    return 0;
}

int title(Interpreter&, std::string_view arguments) {
    std::string_view text = trimmed(arguments);
    // OSC 0 names the window and its icon; tmux takes it as the pane title.
    writeBytes(1, "\x1b]0;" + printable(inTerminalCharset(text)) + "\x07");
    return 0;
}

int cls(Interpreter&, std::string_view) {
    writeBytes(1, "\x1b[H\x1b[2J");
    return 0;
}

int exitBatch(Interpreter& shell, std::string_view arguments) {
    std::string switches;
    std::vector<std::string> words = namesAndSwitches(arguments, "b", switches);
    int level = 0;
    if (!words.empty()) level = std::atoi(words[0].c_str());
    shell.endBatch();
    return level;
}

}  // namespace tolvandrick::hostcmd::verbs
