// The "Runtime error N" report. Its words are Chinese, so this unit is built with the CP936
// execution charset; the fuzz build, whose compiler has no such option, takes them as UTF-8 and
// never shows them.

#include <string>

#include "core/program_exit.h"

namespace tolvandrick {
namespace {

std::string_view wordsFor(Failed what) {
    switch (what) {
        case Failed::kOpen:
            return "无法打开文件：";
        case Failed::kCreate:
            return "无法创建文件：";
        case Failed::kRead:
            return "无法读取文件：";
        case Failed::kWrite:
            return "无法写入文件：";
        case Failed::kClose:
            return "无法关闭文件：";
        case Failed::kNotOpen:
            return "文件未打开：";
        case Failed::kNotOpenForReading:
            return "文件未以读取方式打开：";
        case Failed::kNotOpenForWriting:
            return "文件未以写入方式打开：";
        case Failed::kConsoleWrite:
            return "无法写入控制台窗口";
        case Failed::kKeyboardRead:
            return "无法读取键盘输入";
    }
    return "";
}

// The report reaches a console or a terminal: a control byte in a name must not act there.
// Neither byte of a CP936 character is one.
std::string withoutControlBytes(std::string_view file) {
    std::string shown(file);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return shown;
}

}  // namespace

[[noreturn]] void runtimeError(int number, Failed what, std::string_view shownFile) {
    std::string report = "Runtime error " + std::to_string(number) + "\r\n";
    report += wordsFor(what);
    if (!shownFile.empty()) report += withoutControlBytes(shownFile);
    report += "\r\n";
    throw ProgramExit{number, report};
}

}  // namespace tolvandrick
