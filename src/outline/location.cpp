#include "outline/location.h"

#include "core/cp936.h"
#include "outline/outside_text.h"

namespace tolvandrick::location {
namespace {

bool startsPosixPath(std::string_view line) {
    return line == "~" || line.substr(0, 1) == "/" || line.substr(0, 2) == "./" ||
           line.substr(0, 2) == "~/";
}

// Walks whole characters, so that the second byte of a double-byte character is never taken
// for a backslash. A backslash at the very end stands for nothing and stays.
std::string shellUnescaped(std::string_view line) {
    std::string path;
    std::size_t kept = 0;  // the path up to its last character that is not a bare blank
    for (std::size_t i = 0; i < line.size();) {
        bool escaped = line[i] == '\\' && i + 1 < line.size();
        if (escaped) ++i;
        const std::size_t length = cp936::characterLength(line, i);
        path.append(line.substr(i, length));
        if (escaped || line[i] != ' ') kept = path.size();
        i += length;
    }
    path.resize(kept);
    return path;
}

}  // namespace

Str spaceRule(Str location) {
    if (outside::needsQuotes(location.view())) {
        if (location.first() != '"') location.insert("\"", 1);
        if (location.last() != '"') location.append('"');
    } else {
        if (location.first() == '"') location.erase(1);
        if (location.last() == '"') location.erase(location.size());
    }
    return location;
}

std::string copyText(const Str& location, bool blank) {
    return "copy " + (blank ? outside::quoted(location) : outside::literal(location));
}

Str bareName(const Str& location, bool posixPaths) {
    Str name = "\\" + location;
    auto real = cp936::realBackslashes(name.view());
    std::size_t t = name.size();
    // A slash is never the second byte of a CP936 character, so every one counts.
    while (t > 0 && !real[t] && !(posixPaths && name.at(t) == '/')) --t;
    name.erase(1, t);
    if (name.first() == '"') name.erase(1);
    if (name.last() == '"') name.erase(name.size());
    return name;
}

Str unwrapShellQuotes(const Str& typed) {
    std::string_view line = typed.view();
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '\'') return typed;
    std::string path;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '\'') {
            std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) return typed;
            path.append(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\'') {
            path += '\'';
            i += 2;
        } else {
            return typed;
        }
    }
    return Str(path);
}

Str fromPosixShell(const Str& typed, std::string_view homeFolder) {
    Str unquoted = unwrapShellQuotes(typed);
    if (unquoted.view() != typed.view() || !startsPosixPath(typed.view())) return unquoted;
    std::string path = shellUnescaped(typed.view());
    if (path[0] == '~') {
        if (homeFolder.empty() || homeFolder.size() + path.size() - 1 > Str::capacity()) {
            return typed;
        }
        path.replace(0, 1, homeFolder);
    }
    return Str(path);
}

}  // namespace tolvandrick::location
