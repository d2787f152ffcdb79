// start, explorer and the console commands: other programs and terminal sequences.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/host.h"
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
        environment["RECORD"] = record.string();
    }

    // A program that writes each of its arguments on a line of the record.
    void fakeProgram(const std::string& name) {
        fs::path path = root / "bin" / name;
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                            << record.string() << ".tmp\" && mv \"" << record.string()
                            << ".tmp\" \"" << record.string() << "\"\n";
        fs::permissions(path, fs::perms::owner_all);
    }

    // Programs started without waiting write their record when they get to it.
    std::string recorded() {
        for (int i = 0; i < 500 && !fs::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return readBytes(record);
    }

    fs::path record;
};

TEST_F(Programs, StartWithoutDesktopRunsTheEditorOnTheFileAndWaits) {
    fakeProgram("edit");
    environment["EDITOR"] = (root / "bin" / "edit").string() + " --wait";
    write("Learn.Txt", "rules");
    write("odd; $(touch pwned) name.txt", "");
    run(batch({"@echo off", "start learn.txt"}));
    EXPECT_EQ(recorded(), "--wait\nLearn.Txt\n");
    fs::remove(record);
    // The name reaches the editor as one argument; no shell ever sees it.
    run(batch({"@echo off", "start \"\" \"odd; $(touch pwned) name.txt\""}));
    EXPECT_EQ(recorded(), "--wait\nodd; $(touch pwned) name.txt\n");
    EXPECT_FALSE(exists("pwned"));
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
        std::ofstream(editor) << "#!/bin/sh\necho $$ > \"" << record.string() << "\"\nkill -"
                              << signal << " $PPID\nexec sleep 30\n";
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

TEST_F(Programs, StartComplainsWhenNothingCanOpenTheFile) {
    write("Codes.Txt", "");
    Result r = run(batch({"@echo off", "start Codes.txt", "start nothere.txt"}));
    EXPECT_EQ(r.err,
              "没有可以打开此文件的程序：请设置 VISUAL 或 EDITOR 环境变量，或在图形桌面中运行。\r\n"
              "找不到文件“nothere.txt”。请确定文件名是否正确后，再试一次。\r\n");
}

TEST_F(Programs, OnADesktopFilesAndAddressesGoToXdgOpen) {
    fakeProgram("xdg-open");
    environment["DISPLAY"] = ":0";
    environment["PATH"] = (root / "bin").string() + ":" + environment["PATH"];
    write("Codes.Txt", "");
    Result r = run(batch({"@echo off", "start Codes.txt"}));
    EXPECT_EQ(recorded(), "Codes.Txt\n");
    fs::remove(record);
    r = run(batch({"@echo off", "explorer \"https://example.org/update?x=1&y=2\""}));
    EXPECT_EQ(recorded(), "https://example.org/update?x=1&y=2\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Programs, ExplorerWithoutDesktopSaysSo) {
    Result r = run(batch({"@echo off", "explorer \"https://example.org/\""}));
    EXPECT_EQ(r.err, "无法打开 https://example.org/：没有图形桌面。\r\n");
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
    EXPECT_EQ(r.out, "活动代码页: 936\r\n\x1b[8;22;80t\x1b]0;" + title + "\x07");
    EXPECT_EQ(r.err, "");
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

}  // namespace
}  // namespace tolvandrick::testing
