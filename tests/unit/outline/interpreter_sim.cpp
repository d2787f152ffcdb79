#include "interpreter_sim.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "core/ascii.h"
#include "core/cp936.h"
#include "core/thousands.h"
#include "platform/charset.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick::testing {
namespace fs = std::filesystem;
namespace {

using ascii::lowercased;

// The local time of the last change, as dir shows it.
std::string stampOf(const fs::path& path) {
    struct stat st {};
    // The fixed time has the same 17 characters as a real stamp, so the columns after it keep
    // their place.
    if (stat(path.c_str(), &st) != 0) return "2012-05-08  14:07";
    struct tm t {};
    localtime_r(&st.st_mtime, &t);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d  %02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min);
    return stamp;
}

std::string entryLine(const std::string& name, const fs::path& path, bool folder,
                      std::uintmax_t size) {
    std::string field = folder ? "    <DIR>         " : thousandsGrouped(size);
    // Sizes are right-aligned to the 18 characters of the folder field. With the 17 of the stamp
    // and one space, a name starts after 36 characters.
    if (field.size() < 18) field.insert(0, 18 - field.size(), ' ');
    return stampOf(path) + field + " " + name;
}

}  // namespace

InterpreterSim::InterpreterSim(fs::path home, fs::path root)
    : home_(std::move(home)), root_(std::move(root)) {}

void InterpreterSim::run(const ChildRun& child) {
    fs::path cwd = fs::current_path();
    for (const auto& text : child.batchLines) line(text, cwd);
}

fs::path InterpreterSim::resolve(std::string_view name, const fs::path& cwd) const {
    std::string text(name);
    std::string homeText = home_.string();
    fs::path at = cwd;
    std::size_t i = 0;
    // The expanded profile folder is already a host path, so it is taken whole, without CP936
    // conversion or letter-case lookup of its parts. This has to come before the test for a
    // leading slash, which it would also pass.
    if (text.compare(0, homeText.size(), homeText) == 0) {
        at = home_;
        i = homeText.size();
    } else if (text.size() >= 2 && text[1] == ':') {
        // Any drive letter leads to the same root: C:\work\a becomes work/a below it.
        at = root_;
        i = 2;
    } else if (!text.empty() && text[0] == '\\') {
        at = root_;
    } else if (!text.empty() && text[0] == '/') {
        at = "/";
    }
    while (i < text.size()) {
        // Whole CP936 characters: a second byte of 5C separates nothing.
        std::size_t end = i;
        while (end < text.size() && text[end] != '\\' && text[end] != '/') {
            end += cp936::characterLength(text, end);
        }
        if (end > text.size()) end = text.size();
        // Names are CP936 in the batch file and UTF-8 on this disk.
        std::string part = text.substr(i, end - i);
        part = cp936ToUtf8(part).value_or(part);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        // A name not on the disk keeps the spelling given, so new files can be named. An existing
        // one is matched without regard to letter case, so Codes.txt finds Codes.Txt.
        fs::path next = at / part;
        std::error_code ignored;
        if (fs::is_directory(at, ignored)) {
            for (const auto& entry : fs::directory_iterator(at, ignored)) {
                if (lowercased(entry.path().filename().string()) == lowercased(part))
                    next = entry.path();
            }
        }
        at = next;
    }
    return at;
}

void InterpreterSim::line(std::string_view text, fs::path& cwd) {
    // Variables first, as the interpreter expands them before it reads the line.
    std::string expanded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            expanded += text[i];
            continue;
        }
        // A doubled percent sign stands for one: 100%% names the folder 100%. Further down, a sign
        // with no partner is dropped and the text after it kept, and an unknown variable expands
        // to nothing.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            expanded += '%';
            ++i;
            continue;
        }
        std::size_t close = text.find('%', i + 1);
        if (close == std::string_view::npos) continue;
        std::string name = lowercased(text.substr(i + 1, close - i - 1));
        if (name == "userprofile") expanded += home_.string();
        if (name == "systemdrive") expanded += "C:";
        i = close;
    }
    std::vector<std::string> words;
    std::string output;
    bool redirect = false;
    for (std::size_t i = 0; i < expanded.size();) {
        if (expanded[i] == ' ') {
            ++i;
            continue;
        }
        if (expanded[i] == '>') {
            redirect = true;
            ++i;
            continue;
        }
        std::string word;
        bool quoted = false;
        // Quotes may open and close within a word and are dropped, while spaces and > inside them
        // are ordinary text. So dir "My Docs">Path.txt gives the words dir and My Docs, with
        // Path.txt as output.
        while (i < expanded.size() && (quoted || (expanded[i] != ' ' && expanded[i] != '>'))) {
            if (expanded[i] == '"') {
                quoted = !quoted;
            } else {
                word += expanded[i];
            }
            ++i;
        }
        if (redirect) {
            output = word;
            redirect = false;
        } else {
            words.push_back(word);
        }
    }
    if (words.empty()) return;
    std::string verb = lowercased(words[0]);
    if (!verb.empty() && verb[0] == '@') verb.erase(0, 1);
    std::vector<std::string> args(words.begin() + 1, words.end());
    std::error_code ignored;
    if (verb == "md") {
        if (!args.empty()) makeFolder(args[0], cwd);
    } else if (verb == "copy") {
        copy(args, cwd);
    } else if (verb == "del") {
        for (const auto& name : args) {
            fs::path p = resolve(name, cwd);
            // The test follows a link but the removal takes the link itself, so the file it leads
            // to stays.
            if (fs::is_regular_file(p, ignored)) fs::remove(p, ignored);
        }
    } else if (verb == "dir") {
        dir(args, output, cwd);
    } else if (verb == "cd") {
        if (!args.empty() && fs::is_directory(resolve(args[0], cwd), ignored)) {
            cwd = resolve(args[0], cwd);
        }
    } else if (verb == "start") {
        // The editor runs to its end here, so its changes are on the disk before the next line.
        if (editor && !args.empty()) editor(resolve(args[0], cwd));
    }
}

// Names in the working directory by the Windows name rules, the refused ones refused; the
// expanded %userprofile% is a host path here.
void InterpreterSim::makeFolder(const std::string& name, const fs::path& cwd) {
    std::error_code ignored;
    const std::string homeText = home_.string();
    // The Windows name rules are given the name alone and know nothing of cwd, so they serve just
    // while the batch is still in the process's directory. After a cd, the name is resolved
    // against cwd instead.
    if (cwd != fs::current_path() || name.compare(0, homeText.size(), homeText) == 0) {
        fs::create_directories(resolve(name, cwd), ignored);
        return;
    }
    winnames::Resolved folder = winnames::resolve(name);
    if (folder.ok()) fs::create_directories(folder.host, ignored);
}

void InterpreterSim::copy(const std::vector<std::string>& args, const fs::path& cwd) {
    std::error_code ignored;
    if (copiesFail || args.empty()) return;
    fs::path source = resolve(args[0], cwd);
    if (!fs::is_regular_file(source, ignored)) return;
    fs::path target = cwd / source.filename();
    if (args.size() > 1) {
        fs::path named = resolve(args[1], cwd);
        if (fs::is_directory(named, ignored)) {
            target = named / source.filename();
        } else if (fs::is_directory(named.parent_path(), ignored)) {
            target = named;
        } else {
            return;
        }
    }
    if (fs::equivalent(source, target, ignored)) return;
    // As on Windows, the copy keeps the time of the file's last change.
    if (fs::copy_file(source, target, fs::copy_options::overwrite_existing, ignored)) {
        fs::last_write_time(target, fs::last_write_time(source, ignored), ignored);
    }
}

void InterpreterSim::dir(const std::vector<std::string>& args, const std::string& output,
                         const fs::path& cwd) {
    std::error_code ignored;
    // The output file is made before the command runs, so the listing names it too.
    const fs::path target = output.empty() ? fs::path() : resolve(output, cwd);
    if (!target.empty()) std::ofstream(target, std::ios::binary | std::ios::app);
    fs::path listed = args.empty() ? cwd : resolve(args[0], cwd);
    std::vector<std::string> lines = {" Volume in drive C has no label.",
                                      " Volume Serial Number is 1234-ABCD", "",
                                      " Directory of C:\\work", ""};
    if (fs::is_directory(listed, ignored)) {
        lines.push_back(entryLine(".", listed, true, 0));
        lines.push_back(entryLine("..", listed, true, 0));
        std::vector<fs::directory_entry> entries;
        for (const auto& entry : fs::directory_iterator(listed, ignored)) entries.push_back(entry);
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return lowercased(a.path().filename().string()) <
                   lowercased(b.path().filename().string());
        });
        for (const auto& entry : entries) {
            bool folder = entry.is_directory(ignored);
            lines.push_back(entryLine(winnames::inCp936(entry.path().filename().string()),
                                      entry.path(), folder, folder ? 0 : entry.file_size(ignored)));
        }
    } else if (fs::is_regular_file(listed, ignored)) {
        lines.push_back(entryLine(winnames::inCp936(listed.filename().string()), listed, false,
                                  fs::file_size(listed)));
    }
    lines.push_back("               1 File(s)              0 bytes");
    if (target.empty()) return;
    std::ofstream out(target, std::ios::binary);
    for (const auto& text : lines) out << text << "\r\n";
}

void OutlineFixture::SetUp() {
    ProgramFixture::SetUp();
    home = homeFolder_.path();
    root = rootFolder_.path();
    sim = InterpreterSim(home, root);
    // The callback reaches sim through the fixture, so an editor or copiesFail set later in a test
    // takes effect. An editor has to be set after this SetUp, since the assignment above replaces
    // the whole simulator.
    starter.onRun([this](const ChildRun& child) { sim.run(child); });
    // The value is copied before setenv, which may invalidate the pointer from getenv. If HOME was
    // unset, nothing is saved and TearDown unsets it again.
    if (const char* given = std::getenv("HOME")) savedHome_ = given;
    setenv("HOME", home.c_str(), 1);
    unsetenv("USERPROFILE");
}

void OutlineFixture::TearDown() {
    if (savedHome_) {
        setenv("HOME", savedHome_->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    ProgramFixture::TearDown();
}

fs::path OutlineFixture::dataDir() const {
    // This just names the folder; it exists once an md line has run or a test has created it.
    return home / "Application Data" / "Vantoq" / "Tolvandrick";
}

std::vector<std::string> OutlineFixture::workFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(workDir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

Cp936Lines OutlineFixture::firstCommands(std::size_t n) const {
    auto all = starter.commands();
    // With fewer than n commands all are returned, so a comparison fails on the missing ones
    // instead of reading past the end.
    if (all.size() > n) all.resize(n);
    return all;
}

}  // namespace tolvandrick::testing
