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

// What the failure most likely means, and what to do, for the row below: the number alone
// tells a user little.
std::string_view meaningOf(int number, Failed what) {
    const bool writing =
        what == Failed::kCreate || what == Failed::kWrite || what == Failed::kClose;
    switch (number) {
        case ioerror::kFileNotFound:
            return writing ? "要写入它的文件夹已不在：可能已被移走或删除"
                           : "文件已不在：可能已被其他程序移走或删除";
        case ioerror::kPathNotFound:
            return "文件所在的文件夹已不在：可能已被移走或删除";
        case ioerror::kTooManyOpenFiles:
            return "同时打开的文件太多：请关闭一些程序后重试";
        case ioerror::kAccessDenied:
            return writing
                       ? "此文件夹不能写入，或有同名的只读文件、文件夹：请在您自己的文件夹中运行"
                         "本软件"
                       : "没有读取它的权限，或它不是文件：请检查它后重试";
        case ioerror::kDiskRead:
            return what == Failed::kKeyboardRead ? "键盘输入已断开：控制台窗口可能已被关闭"
                                                 : "读取出错：磁盘或文件可能已损坏";
        case ioerror::kDiskWrite:
            return what == Failed::kConsoleWrite ? "控制台窗口已不能写入：它可能已被关闭"
                                                 : "磁盘可能已满：请腾出空间后重试";
        default:
            return "本软件内部出错：请报告此问题";
    }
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
    report += meaningOf(number, what);
    report += "\r\n";
    throw ProgramExit{number, report};
}

}  // namespace tolvandrick
