// start, explorer and the console commands: other programs and terminal sequences.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/charset.h"
#include "platform/posix/cpu_pinning.h"
#include "stand_in.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;

class Programs : public StandIn {
  protected:
    void SetUp() override {
        StandIn::SetUp();
        fs::create_directories(root / "bin");
        record = root / "record.txt";
        // Only the stubs are on PATH: the machine's own editors and browsers are never found.
        environment["PATH"] = (root / "bin").string();
    }

    // A program that writes its name and each of its arguments on a line of the record, and
    // ends with status.
    void fakeProgram(const std::string& name, int status = 0) {
        fs::path path = root / "bin" / name;
        std::ofstream(path)
            << "#!/bin/sh\nPATH=/usr/bin:/bin\n{ echo \"${0##*/}\"; for a in \"$@\"; "
               "do printf '%s\\n' \"$a\"; done; } >> \""
            << record.string() << ".tmp\" && mv \"" << record.string() << ".tmp\" \""
            << record.string() << "\"\nexit " << status << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // Programs started without waiting write their record when they get to it.
    std::string recorded() {
        for (int i = 0; i < 500 && !fs::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string text = readBytes(record);
        fs::remove(record);
        return text;
    }

    fs::path record;
};

TEST_F(Programs, StartWithoutDesktopRunsTheEditorOnTheFileAndWaits) {
    fakeProgram("edit");
    environment["EDITOR"] = (root / "bin" / "edit").string() + " --wait";
    write("Learn.Txt", "rules");
    write("odd; $(touch pwned) name.txt", "");
    run(batch({"@echo off", "start learn.txt"}));
    EXPECT_EQ(recorded(), "edit\n--wait\nLearn.Txt\n");
    // The name reaches the editor as one argument; no shell ever reads it as a command.
    run(batch({"@echo off", "start \"\" \"odd; $(touch pwned) name.txt\""}));
    EXPECT_EQ(recorded(), "edit\n--wait\nodd; $(touch pwned) name.txt\n");
    EXPECT_FALSE(exists("pwned"));
}

// Started on one CPU by the program, the interpreter takes back the CPUs the program handed
// down before it starts anything of the user's: the editor runs where the user let it run.
TEST_F(Programs, TheEditorRunsOnTheCpusTheProgramHandedDown) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    fs::path edit = root / "bin" / "edit";
    std::ofstream(edit) << "#!/bin/sh\nPATH=/usr/bin:/bin\nsed -n 's/^Cpus_allowed_list:\t//p' "
                           "/proc/self/status >\""
                        << record.string() << "\"\n";
    fs::permissions(edit, fs::perms::owner_all);
    environment["EDITOR"] = edit.string();
    environment["TOLVANDRICK_CPUS"] = posix::cpuList(all);
    write("Learn.Txt", "rules");
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    run(batch({"@echo off", "start learn.txt"}));
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(recorded(), posix::cpuList(all) + "\n");
}

// $VISUAL, $EDITOR (parted at blanks, as sensible-editor parts them), sensible-editor,
// editor, nano, vi: the first that can be run opens the file, on the terminal.
TEST_F(Programs, StartWithoutDesktopTakesTheFirstEditorOfTheChain) {
    struct Case {
        const char* visual;
        const char* editor;
        std::vector<std::string> onPath;
        const char* opened;
    };
    const Case cases[] = {
        {"ed-v -x", "ed-e", {"ed-v", "ed-e", "nano"}, "ed-v\n-x\nLearn.Txt\n"},
        {"", "ed-e", {"ed-e", "sensible-editor"}, "ed-e\nLearn.Txt\n"},
        {"not-there",
         "not-there-either",
         {"sensible-editor", "nano"},
         "sensible-editor\nLearn.Txt\n"},
        {"", "", {"editor", "nano", "vi"}, "editor\nLearn.Txt\n"},
        {"", "", {"nano", "vi"}, "nano\nLearn.Txt\n"},
        {"", "", {"vi"}, "vi\nLearn.Txt\n"},
    };
    write("Learn.Txt", "rules");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        fs::remove_all(root / "bin");
        fs::create_directories(root / "bin");
        for (const std::string& program : c.onPath) fakeProgram(program);
        environment["VISUAL"] = c.visual;
        environment["EDITOR"] = c.editor;
        Result r = run(batch({"@echo off", "start learn.txt"}));
        EXPECT_EQ(recorded(), c.opened);
        EXPECT_EQ(r.err, "");
    }
}

// The file is named as the disk spells it, which the user finds in the folder, its folders as
// the batch file gives them.
TEST_F(Programs, StartComplainsWhenNothingCanOpenTheFile) {
    write("Codes.Txt", "");
    fs::create_directories(work / "sub");
    write("sub/Learn.Txt", "");
    environment["EDITOR"] = "not-there";
    Result r =
        run(batch({"@echo off", "start Codes.txt", "start sub\\learn.txt", "start nothere.txt"}));
    EXPECT_EQ(r.err,
              "找不到可以打开 Codes.Txt 的编辑器：请设置 VISUAL 或 EDITOR，或安装 nano。\r\n"
              "找不到可以打开 sub\\Learn.Txt 的编辑器：请设置 VISUAL 或 EDITOR，或安装 nano。\r\n"
              "找不到文件“nothere.txt”。请确定文件名是否正确后，再试一次。\r\n");
}

// $BROWSER (":" parts its entries, "%s" is the address), then without a desktop www-browser
// and the text browsers, each run on the terminal; the address is always one argument.
TEST_F(Programs, ExplorerWithoutDesktopTakesTheFirstBrowserOfTheChain) {
    const std::string address = "https://example.org/a?x=1&y=$(touch pwned)";
    struct Case {
        const char* browser;
        std::vector<std::string> onPath;
        std::string opened;
    };
    const Case cases[] = {
        {"not-there:text-b -dump %s --then:w3m",
         {"text-b", "w3m"},
         "text-b\n-dump\n" + address + "\n--then\n"},
        {"text-b -n", {"text-b", "lynx"}, "text-b\n-n\n" + address + "\n"},
        {"not-there", {"www-browser", "lynx"}, "www-browser\n" + address + "\n"},
        {"", {"links2", "elinks", "lynx"}, "links2\n" + address + "\n"},
        {"", {"elinks", "links", "w3m"}, "elinks\n" + address + "\n"},
        {"", {"links", "lynx"}, "links\n" + address + "\n"},
        {"", {"lynx", "w3m"}, "lynx\n" + address + "\n"},
        {"", {"w3m"}, "w3m\n" + address + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        fs::remove_all(root / "bin");
        fs::create_directories(root / "bin");
        for (const std::string& program : c.onPath) fakeProgram(program);
        environment["BROWSER"] = c.browser;
        Result r = run(batch({"@echo off", "explorer \"" + address + "\""}));
        EXPECT_EQ(recorded(), c.opened);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(exists("pwned"));
}

// No browser, or one that could not open the page: the address is shown on a row of its own,
// for the user to copy.
TEST_F(Programs, ExplorerShowsTheAddressWhenNoBrowserOpensIt) {
    const std::string toCopy = "网址（可复制到浏览器中打开）：\r\nhttps://example.org/\r\n";
    Result r = run(batch({"@echo off", "explorer \"https://example.org/\""}));
    EXPECT_EQ(
        r.err,
        "找不到可以打开网址的浏览器：请设置 BROWSER 环境变量，或安装 w3m 或 lynx。\r\n" + toCopy);
    fakeProgram("w3m", 1);
    r = run(batch({"@echo off", "explorer \"https://example.org/\""}));
    EXPECT_EQ(recorded(), "w3m\nhttps://example.org/\n");
    EXPECT_EQ(r.err, "浏览器未能打开网址。\r\n" + toCopy);
}

TEST_F(Programs, OnADesktopFilesAndAddressesGoToXdgOpenUnlessBrowserIsSet) {
    fakeProgram("xdg-open");
    environment["DISPLAY"] = ":0";
    write("Codes.Txt", "");
    Result r = run(batch({"@echo off", "start Codes.txt"}));
    EXPECT_EQ(recorded(), "xdg-open\nCodes.Txt\n");
    r = run(batch({"@echo off", "explorer \"https://example.org/update?x=1&y=2\""}));
    EXPECT_EQ(recorded(), "xdg-open\nhttps://example.org/update?x=1&y=2\n");
    EXPECT_EQ(r.err, "");
    fakeProgram("my-browser");
    environment["BROWSER"] = "my-browser";
    r = run(batch({"@echo off", "explorer \"https://example.org/\""}));
    EXPECT_EQ(recorded(), "my-browser\nhttps://example.org/\n");
    fs::remove(root / "bin" / "xdg-open");
    environment.erase("BROWSER");
    r = run(batch({"@echo off", "explorer \"https://example.org/\""}));
    EXPECT_EQ(r.err,
              "找不到可以打开网址的浏览器：找不到 xdg-open。\r\n网址（可复制到浏览器中打开）：\r\n"
              "https://example.org/\r\n");
}

// A desktop whose opener cannot show anything (ssh -X, WSL, sudo keeping DISPLAY): xdg-open
// fails, and the file goes to the terminal's editor, the address to its browser. When nothing
// opens it, what xdg-open said comes before the interpreter's own message.
TEST_F(Programs, OnADesktopAFailingXdgOpenPassesOnToTheTerminal) {
    fs::path opener = root / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nPATH=/usr/bin:/bin\necho \"$0 $1\" >> \""
                          << record.string()
                          << ".desktop\"\nprintf '\\033[2Jxdg-open: no method available for "
                             "opening \\047%s\\047\\n' \"$1\" >&2\nexit 3\n";
    fs::permissions(opener, fs::perms::owner_all);
    environment["DISPLAY"] = "localhost:10.0";
    write("Codes.Txt", "");
    fakeProgram("nano");
    fakeProgram("w3m");
    Result r = run(batch({"@echo off", "start Codes.txt"}));
    EXPECT_EQ(recorded(), "nano\nCodes.Txt\n");
    EXPECT_EQ(r.err, "");
    r = run(batch({"@echo off", "explorer \"https://example.org/\""}));
    EXPECT_EQ(recorded(), "w3m\nhttps://example.org/\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBytes(root / "record.txt.desktop"),
              opener.string() + " Codes.Txt\n" + opener.string() + " https://example.org/\n");

    fs::remove(root / "bin" / "nano");
    fs::remove(root / "bin" / "w3m");
    r = run(batch({"@echo off", "start Codes.txt", "explorer \"https://example.org/\""}));
    EXPECT_EQ(r.err,
              "xdg-open: no method available for opening 'Codes.Txt'\r\n"
              "找不到可以打开 Codes.Txt 的编辑器：请设置 VISUAL 或 EDITOR，或安装 nano。\r\n"
              "xdg-open: no method available for opening 'https://example.org/'\r\n"
              "找不到可以打开网址的浏览器：请设置 BROWSER 环境变量，或安装 w3m 或 lynx。\r\n"
              "网址（可复制到浏览器中打开）：\r\nhttps://example.org/\r\n");

    // One that cannot run at all is no opener either.
    std::ofstream(opener) << "#!/no/such/shell\n";
    fakeProgram("vi");
    r = run(batch({"@echo off", "start Codes.txt"}));
    EXPECT_EQ(recorded(), "vi\nCodes.Txt\n");
    EXPECT_EQ(r.err, "");
}

// Alive and not a zombie waiting for its parent to collect it.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The program passes SIGTERM and SIGHUP on to the interpreter when they end it; the editor the
// interpreter waits for shares the terminal and must not stay behind. This editor ends the
// interpreter so, then stays open.
TEST_F(Programs, AnEndingSignalEndsTheEditorTooWhileItIsWaitedFor) {
    for (const char* signal : {"TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        fs::path editor = root / "bin" / "stays-open";
        std::ofstream(editor) << "#!/bin/sh\nPATH=/usr/bin:/bin\necho $$ > \"" << record.string()
                              << "\"\nkill -" << signal << " $PPID\nexec sleep 30\n";
        fs::permissions(editor, fs::perms::owner_all);
        environment["EDITOR"] = editor.string();
        write("Learn.Txt", "");
        Result r = run(batch({"@echo off", "start learn.txt", "echo not reached>after.txt"}));
        EXPECT_EQ(r.status, -1);  // ended by the signal
        EXPECT_FALSE(exists("after.txt"));
        pid_t pid = std::stoi(recorded());
        for (int i = 0; i < 200 && running(pid); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(running(pid));
        if (running(pid)) kill(pid, SIGKILL);
        fs::remove(record);
    }
}

// Wine 8 answers "chcp 936" with "无效代码页" and knows no MODE; Windows does as below.
TEST_F(Programs, ConsoleCommandsSendTerminalSequences) {
    Result r = run(batch({
        "@echo off",
        "chcp 936",
        "MODE con: COLS=80 LINES=22",
        "title Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版",
    }));
    std::string title = cp936ToUtf8("Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版").value();
    EXPECT_EQ(r.out, "活动代码页: 936\r\n\x1b]0;" + title + "\x07") << "no terminal to resize";
    EXPECT_EQ(r.err, "");
}

// A terminal is only asked to grow to hold the window, never to shrink.
TEST_F(Programs, ModeGrowsOnlyATerminalTooSmallForTheWindow) {
    onTerminal = true;
    struct Case {
        unsigned short rows, columns;
        std::string sent;
    };
    const Case cases[] = {
        {22, 80, ""},
        {50, 132, ""},
        {20, 80, "\x1b[8;22;80t"},
        {40, 60, "\x1b[8;40;80t"},
    };
    for (const Case& c : cases) {
        terminalRows = c.rows;
        terminalColumns = c.columns;
        EXPECT_EQ(run(batch({"@echo off", "MODE con: COLS=80 LINES=22"})).out, c.sent) << c.rows;
    }
}

TEST_F(Programs, OnATerminalTextIsInItsCharset) {
    onTerminal = true;
    Result r = run(batch({"@echo off", "md \"q?\"", "echo 运行>f.txt"}));
    EXPECT_EQ(r.out, cp936ToUtf8("文件名、目录名或卷标语法不正确。\r\n").value());
    EXPECT_EQ(read("f.txt"), "运行\r\n");  // into a file: CP936 as it stands
}

// The program hands its children the charset its locale gave it (the same environment), so
// that a run need not load the locale; a run of its own asks the locale.
TEST_F(Programs, OnATerminalTheCharsetHandedOverStandsForTheLocale) {
    onTerminal = true;
    const std::string shownInUtf8 = cp936ToUtf8("运").value() + "?x\r\n";
    struct Case {
        const char* lang;
        const char* handed;
        std::string shown;
    };
    const Case cases[] = {
        {"C.UTF-8", nullptr, shownInUtf8},
        {"C", nullptr, "??x\r\n"},  // ASCII: "?" for each character it lacks
        {"C", "UTF-8", shownInUtf8},
        {"C.UTF-8", "ANSI_X3.4-1968", "??x\r\n"},
    };
    for (const Case& c : cases) {
        environment["LANG"] = c.lang;
        environment.erase("TOLVANDRICK_CHARSET");
        if (c.handed != nullptr) environment["TOLVANDRICK_CHARSET"] = c.handed;
        // A lead byte that starts no character shows as one "?", its second byte with it.
        Result r = run(batch({"@echo off", "echo 运\x81 x"}));
        EXPECT_EQ(r.out, c.shown) << c.lang << " " << (c.handed ? c.handed : "(none)");
    }
}

// The names on disk are spelled as the user's terminal shows them: under a GB locale the CP936
// bytes as they stand, under any other UTF-8. Both ways a name is found again as it was made.
TEST_F(Programs, NamesOnDiskAreInTheLocalesCharset) {
    const std::string name = "运行";
    for (const char* charset : {"GBK", "UTF-8"}) {
        SCOPED_TRACE(charset);
        environment["TOLVANDRICK_CHARSET"] = charset;
        const std::string onDisk = charset[0] == 'G' ? name : cp936ToUtf8(name).value();
        run(batch({"@echo off", "md \"" + name + "\\子\"", "echo x>\"" + name + "\\a.txt\"",
                   "copy \"" + name + "\\a.txt\" b.txt"}));
        EXPECT_TRUE(fs::is_directory(
            work / onDisk / (charset[0] == 'G' ? std::string("子") : cp936ToUtf8("子").value())));
        EXPECT_EQ(readBytes(work / "b.txt"), "x\r\n");
        fs::remove_all(work / onDisk);
    }
}

}  // namespace
}  // namespace tolvandrick::testing
