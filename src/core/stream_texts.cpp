#include "core/stream_texts.h"

namespace tolvandrick::text {

const Bilingual kNotATerminal = {
    "standard input is not a terminal; run it in a terminal window",
    "标准输入不是终端；请在终端窗口中运行",
};
const Bilingual kOutputNotATerminal = {
    "standard output is not a terminal; run it in a terminal window",
    "标准输出不是终端；请在终端窗口中运行",
};
const Bilingual kNoInterpreter = {
    "the command interpreter is missing or cannot be run (looked for at {}); install the "
    "program again",
    "命令解释器缺失或无法运行（查找过 {}）；请重新安装本软件",
};
// Names two failed sources, so it fits only once the account's folder has been looked for as well;
// a relative HOME alone is not enough.
const Bilingual kNoHomeFolder = {
    "no home folder: HOME is not absolute, and the account has none",
    "没有主文件夹：HOME 不是绝对路径，账户也没有主文件夹",
};
const Bilingual kNoTerminalSettings = {
    "the terminal's settings cannot be read",
    "无法读取终端的设置",
};
const Bilingual kKeyInputEnded = {
    "key input ended",
    "按键输入已结束",
};
// With TERM=dumb the start reads "the terminal (TERM=dumb) cannot place the cursor". Adjacent
// literals join with nothing between them, so the space after "such" has to stay inside the first
// one.
const Bilingual kNoCursorAddressing = {
    "the terminal (TERM={}) cannot place the cursor; run it in a terminal window that can, such "
    "as xterm",
    "终端（TERM={}）无法定位光标；请在能定位光标的终端窗口（如 xterm）中运行",
};
const Bilingual kNeedsConsole = {
    "run it in a console window; its input and output cannot be redirected",
    "须在控制台窗口中运行，其输入与输出不能重定向",
};
const Bilingual kOutputFailed = {
    "cannot write to standard output",
    "无法写入标准输出",
};
const Bilingual kCharsetCannotShow = {
    "the terminal's charset {} cannot show the program's Chinese texts; start it in a UTF-8 or "
    "GBK locale, such as LANG=zh_CN.UTF-8",
    "终端的字符集 {} 无法显示本程序的中文文字；请在 UTF-8 或 GBK 的区域设置下启动它，例如 "
    "LANG=zh_CN.UTF-8",
};

// The quotes belong to the text, full-width ones in the Chinese, so the argument is filled in
// bare: --foo gives "unrecognized option '--foo'".
const Bilingual kUnrecognizedOption = {
    "unrecognized option '{}'",
    "无法识别的选项“{}”",
};
// Already holds the two dashes, so the letter comes without its own: -x gives "invalid option --
// 'x'".
const Bilingual kInvalidOption = {
    "invalid option -- '{}'",
    "无效的选项 -- “{}”",
};
const Bilingual kOptionTakesNoValue = {
    "option '{}' doesn't allow an argument",
    "选项“{}”不带参数",
};
const Bilingual kExtraOperand = {
    "extra operand '{}'",
    "多余的参数“{}”",
};
const Bilingual kTryHelp = {
    "Try 'tolvandrick --help' for more information.",
    "请用“tolvandrick --help”获取更多信息。",
};

const Bilingual kHelpUsageGnu = {
    "Usage: tolvandrick [OPTION]\n",
    "用法：tolvandrick [选项]\n",
};
const Bilingual kHelpUsageWindows = {
    "Usage: tolvandrick [/?]\n",
    "用法：tolvandrick [/?]\n",
};
const Bilingual kHelpBody = {
    "Vantoq_Kesrin Quick Folder Maker: makes a tree of folders in the current folder\n"
    "from the outline in a code file: one folder name on each line, and one TAB more\n"
    "at the start of a line for each level deeper. Without an option it starts the\n"
    "program, whose screens are in Chinese; a digit key chooses from its main menu:\n"
    "  [1]  write the tutorial Learn.Txt (the rules and an example) and open it\n"
    "  [2]  write a new code file Codes.Txt in the editor, then choose where it goes\n"
    "  [3]  make the folders from the kept code file or from one you name\n"
    "  [4]  remove the data folder and the code file kept there\n"
    "  [0]  delete the working files and leave\n"
    "Working files, in the current folder and deleted after use: Open.bat,\n"
    "  Fixit.bat, Path.Txt, Learn.Txt, Codes.Txt and the code file's copy\n"
    "The folders go there too (a first line with one TAB: at the drive's root).\n"
    "Data folder (where the code file is kept):\n"
    "  {}\n",

    "Vantoq_Kesrin快速创建文件夹：按代码文件中的大纲在当前文件夹中创建文件夹树。\n"
    "代码文件每行一个文件夹名称；行首每多一个制表符（Tab），文件夹就深一层。\n"
    "不带选项时启动交互界面，用数字键选择：\n"
    "  [1]:学习创建  写出教程文件 Learn.Txt（规则与示例）并用编辑器打开\n"
    "  [2]:创建代码  新建代码文件 Codes.Txt 并用编辑器打开，然后选择保存位置\n"
    "  [3]:开始创建  读取默认保存目录中或您输入位置的代码文件，创建文件夹\n"
    "  [4]:绿色卸载  删除数据目录及其中保存的代码文件\n"
    "  [0]:退出软件  删除工作文件后退出\n"
    "\n"
    "工作文件（在当前文件夹中，用后删除）：\n"
    "  Open.bat、Fixit.bat、Path.Txt、Learn.Txt、Codes.Txt 及代码文件的工作副本\n"
    "创建的文件夹也在当前文件夹中（首行以一个制表符开头时，在所在盘的根目录）。\n"
    "数据目录（保存的代码文件）：{}\n",
};
// Starts with a line end to leave an empty line, as kHelpBody has already ended its last one.
const Bilingual kHelpOptionsGnu = {
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual page: man tolvandrick\n",

    "\n"
    "选项：\n"
    "  --help     显示本帮助并退出\n"
    "  --version  显示版本信息并退出\n"
    "\n"
    "完整说明见手册页：man tolvandrick\n",
};
// Tells of a more lenient command line than the GNU one: an unknown argument is passed over here,
// where the other answers with kUnrecognizedOption or kExtraOperand.
const Bilingual kHelpOptionsWindows = {
    "\n"
    "Options:\n"
    "  /?, -?, -h, --help  show this help and exit\n"
    "  --version           show the version and exit\n"
    "Any other argument, such as a file dropped onto the program, is left alone: the\n"
    "program starts as without one.\n",

    "\n"
    "选项：\n"
    "  /?, -?, -h, --help  显示本帮助并退出\n"
    "  --version           显示版本信息并退出\n"
    "其他参数（例如拖放到本程序上的文件）不起作用，程序照常启动。\n",
};

const Bilingual kVersionProduct = {
    "Vantoq_Kesrin Quick Folder Maker, Second Anniversary Special Edition\n",
    "Vantoq_Kesrin快速创建文件夹 二周年特别版\n",
};
const Bilingual kVersionCopyright = {
    "Copyright (c) 2026 Vantoq System Tools and the Tolvandrick developers\n",
    "版权所有 (c) 2026 Vantoq系统工具及 Tolvandrick 开发者\n",
};
const Bilingual kVersionLicence = {
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n",

    "许可证：MIT <https://opensource.org/licenses/MIT>\n"
    "本软件是自由软件：您可以自由地修改和重新发布它。\n"
    "在法律允许的范围内，不提供任何担保。\n",
};

const Bilingual kPressKeyToClose = {
    "Press any key to close the window...",
    "请按任意键关闭窗口...",
};
const Bilingual kAndBetween = {
    " and ",
    " 和 ",
};
const Bilingual kNotAnAnsiTerminal = {
    "the terminal (TERM={}) does not take the ANSI control sequences the program writes; run "
    "it in a terminal window that does, such as xterm",
    "终端（TERM={}）不识别本软件使用的 ANSI 控制序列；请在能识别的终端窗口（如 xterm）中运行",
};

}  // namespace tolvandrick::text
