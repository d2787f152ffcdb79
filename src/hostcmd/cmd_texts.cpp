/*
 * Defines the interpreter's fixed texts and holds no logic. Many are only pieces that a caller
 * sets around a name or a number, so their blanks, quotes and punctuation are part of the layout.
 * The including of the header matters: its extern declarations give these const objects external
 * linkage, without which other files could not link to them.
 */
#include "hostcmd/cmd_texts.h"

namespace tolvandrick::hostcmd::text {

const std::string_view kBadName = "文件名、目录名或卷标语法不正确。";
const std::string_view kFileNotFound = "系统找不到指定的文件。";
const std::string_view kPathNotFound = "系统找不到指定的路径。";
const std::string_view kNoDrive = "系统找不到指定的驱动器。";
const std::string_view kAccessDenied = "拒绝访问。";
const std::string_view kNameTooLong = "文件名或扩展名太长。";
const std::string_view kDiskFull = "磁盘空间不足。";
const std::string_view kDirectoryNotEmpty = "目录不是空的。";
const std::string_view kInvalidFolderName = "目录名称无效。";
const std::string_view kInUse = "另一个程序正在使用此文件，进程无法访问。";
const std::string_view kFailed = "请求的操作失败。";
const std::string_view kSyntax = "命令语法不正确。";
// The blank at the end parts the dash from the switch that follows.
const std::string_view kInvalidSwitch = "无效开关 - ";
const std::string_view kInvalidParameter = "无效参数 - ";
// Opens with the quote that closes the name before it, and holds its own line break.
const std::string_view kNotRecognizedEnd =
    "' 不是内部或外部命令，也不是可运行的程序\r\n或批处理文件。";
const std::string_view kBatchFileMissing = "找不到批处理文件。";
const std::string_view kConfirmEnd = ", 是否确认(Y/N)? ";

const std::string_view kAlreadyExistsStart = "子目录或文件 ";
const std::string_view kAlreadyExistsEnd = " 已经存在。";
const std::string_view kOntoItself = "文件无法复制到其自身。";
const std::string_view kCopiedStart = "已复制";
const std::string_view kCopiedEnd = " 个文件。";
const std::string_view kCouldNotFind = "找不到 ";

// This blank starts the first heading row of dir.
const std::string_view kVolumeStart = " 驱动器 ";
const std::string_view kVolumeEnd = " 中的卷没有标签。";
const std::string_view kSerialNumber = " 卷的序列号是 ";
const std::string_view kDirectoryOf = " 的目录";
// Follows a count padded to 16 columns in the summary of dir.
const std::string_view kFiles = " 个文件";
const std::string_view kBytes = " 字节";
const std::string_view kFolders = " 个目录";
const std::string_view kBytesFree = " 可用字节";
const std::string_view kNoFileFound = "找不到文件";

// No line end included; echo adds it.
const std::string_view kEchoIsOn = "ECHO 处于打开状态。";
const std::string_view kEchoIsOff = "ECHO 处于关闭状态。";
const std::string_view kActiveCodePage = "活动代码页: ";
const std::string_view kInvalidCodePage = "无效代码页";

// Opens the quotation mark that kStartNotFoundEnd closes, so the two belong together.
const std::string_view kStartNotFoundStart = "找不到文件“";
const std::string_view kStartNotFoundEnd = "”。请确定文件名是否正确后，再试一次。";
const std::string_view kNoEditorStart = "找不到可以打开 ";
const std::string_view kNoEditorEnd = " 的编辑器：请设置 VISUAL 或 EDITOR，或安装 nano。";
const std::string_view kNoBrowser =
    "找不到可以打开网址的浏览器：请设置 BROWSER 环境变量，或安装 w3m 或 lynx。";
const std::string_view kNoOpener = "找不到可以打开网址的浏览器：找不到 xdg-open。";
const std::string_view kBrowserFailed = "浏览器未能打开网址。";
const std::string_view kAddressToCopy = "网址（可复制到浏览器中打开）：";
const std::string_view kPressAnyKey = "请按任意键继续. . . ";
// The three ends below bring their own colon, to follow the name directly.
const std::string_view kCannotOpenStart = "无法打开 ";
const std::string_view kNoDesktopEnd = "：没有图形桌面。";
const std::string_view kNoOpenerEnd = "：找不到 xdg-open。";
const std::string_view kDesktopFailedEnd = "：桌面未能打开它。";

}  // namespace tolvandrick::hostcmd::text
