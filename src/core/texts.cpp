#include "core/texts.h"

namespace tolvandrick::text {

// The 20 bytes are 8 of ASCII, the blank included, and six Chinese characters of two bytes each in
// CP936.
const std::string_view kBanben = "1.0.1.0 二周年特别版";
const std::string_view kTitleCommand = "title Vantoq_Kesrin快速创建文件夹 V";
const std::string_view kVersionLabel = "软件版本：";
const std::array<std::string_view, 9> kNew = {
    "软件更新处：",
    "  ①精简软件，携带更小巧；",
    "  ②优化初始，变中文界面；",
    "  ③修复代码地址读取错误；",
    "  ④修复代码创文件夹错误；",
    "  ⑤修复默认代码查找错误；",
    "  ⑥修复Quessel官网网址错误；",
    "  ⑦增强使用后无记录残留；",
    "  ⑧新增绿色卸载软件项目；",
};
const std::string_view kPressAnyKey = "请按任意键继续...";
// A greeting, a prompt and five choices. The digits are plain text here and choose nothing
// themselves, so they have to agree with the keys the menu accepts.
const std::array<std::string_view, 7> kMainMenu = {
    "欢迎使用Vantoq - Tolvandrick软件",
    "软件将提供以下服务，请选择相对应的数字运作软件：",
    "[1]:学习创建",
    "[2]:创建代码",
    "[3]:开始创建",
    "[4]:绿色卸载",
    "[0]:退出软件",
};

const std::string_view kFolderTakenStart = "另一个本软件";
const std::string_view kProcessNumberStart = "（进程号 ";
const std::string_view kProcessNumberEnd = "）";
const std::string_view kFolderTakenRuns = "正在此文件夹中运行，请先将它退出；找不到它的窗口时，";
const std::string_view kEndWithTaskkill = "可运行 taskkill /f /pid ";
const std::string_view kEndWithKill = "可运行 kill ";
const std::string_view kEndByNumberEnd = " 将它结束";
const std::string_view kEndInTaskManager = "可在任务管理器中结束 tolvandrick.exe";
const std::string_view kEndWithPs = "可用 ps 找到 tolvandrick 并将它结束";
const std::string_view kFolderTakenEnd = "，然后重试，按任意键退出";
const std::string_view kNetworkFolder =
    "网络路径上不能运行，请从带盘符的文件夹（本地或映射的驱动器）运行，按任意键退出";
const std::string_view kWindowsFolder =
    "Windows 文件夹中不能运行，请从您自己的文件夹（如桌面）运行，按任意键退出";

const std::string_view kThanks = "感谢使用该软件！";
const std::string_view kMadeBy = "软件来自：Vantoq系统工具";
const std::string_view kUpgradePrompt = "请按[Q]键升级软件，或按任意键退出";
const std::string_view kCodeFileStays = "您的代码保留在：";

const std::string_view kRemovalQuestion = "是否强制卸载该软件？";
const std::string_view kRemovalChoices = "[1]:是   [0]:否";
const std::string_view kRecordsShredded = "系统记录已粉碎完毕！请手动删除本软件！";
const std::string_view kRecordsRemain = "系统记录未能删除，仍在：";

// Rule ⑥ refers to rules ③ and ④ by number, so reordering the rules means changing it too.
// tutorialLines writes these ten lines first, then the example, then kTutorialClosing.
const std::array<std::string_view, 10> kTutorialHead = {
    "规则：",
    "    ①在代码头输入总文件夹名称",
    "    ②每创建一个文件夹就另起一行",
    "    ③若上一文件夹有子文件夹，在该行起始处键入[制表Tab]符后输入子文件夹名",
    "    ④若第二层目录下也有子文件夹，在下一行起始处键入2个[制表Tab]符后输入此子文件夹名",
    "    ⑤以此类推，本软件理论上支持上千层的巨型文件夹创建",
    "    ⑥若某一层目录下含有多个子文件夹，请在一个子文件夹创建完成后根据③④创建另一个子文件夹",
    "    ⑦本软件理论上支持多个总文件夹的快速创建",
    "    ⑧支持多国语言",
    "示例：",
};
// A small software catalogue: families, their products, and versions or parts beneath.
const std::array<ExampleLine, 23> kTutorialExample = {{
    {0, "办公软件 Office"},
    {1, "文字处理 Writer"},
    {2, "v1.0"},
    {2, "v2.0"},
    {1, "表格 Calc"},
    {1, "演示 Slides"},
    {2, "2019版"},
    {2, "2021版"},
    {2, "2023版"},
    {2, "模板 Templates"},
    {2, "插件 Plugins"},
    {2, "字体 Fonts"},
    {2, "帮助 Help"},
    {1, "邮件 Mail"},
    {2, "客户端 Client"},
    {2, "服务端 Server"},
    {1, "词典 Dictionary"},
    {0, "开发工具 DevTools"},
    {1, "编辑器 Editor"},
    {1, "编译器 Compiler"},
    {0, "图像软件 Graphics"},
    {1, "画图 Paint"},
    {1, "看图 Viewer"},
}};
// Invites the reader to copy the example and run it, so kTutorialExample must itself obey the
// rules: no line may be more than one level deeper than the line before, or the build would stop
// with kDepthJumpDetail.
const std::string_view kTutorialClosing = "（您可以复制示例运行软件查看效果）";

const std::string_view kRunning = "正在运行...";
const std::string_view kDoneAnyKey = "已完成！请按任意键继续";
const std::string_view kLocationQuestion = "代码文件在：";
const std::string_view kLocationChoices = "[1]默认保存目录  [2]自定义  [0]返回主面板";
const std::string_view kLocationPrompt = "请输入代码所在位置（支持拖动，发生错误概不负责）：";
const std::string_view kNotFoundStart = "无法找到 ";
const std::string_view kNotFoundEnd = " 记录文件！";
const std::string_view kDepthJumpLine = "代码文件第 ";
const std::string_view kDepthJumpDetail = " 行缩进错误：比上一行多了不止一个制表符，创建已停止！";
const std::string_view kUnconvertibleDetail = " 行含有无法用于文件夹名称的字符，创建已停止！";
const std::string_view kNotUtf16Detail = " 行不是完整的 UTF-16 文本，创建已停止！";
const std::string_view kProgramStops = "已创建的文件夹保留不变。请修改代码后重试，按任意键退出";
const std::string_view kProgressStart = "正在创建文件夹 ";
const std::string_view kProgressName = "：";
// The report of folders not made is put together from these pieces: "有 2 个文件夹未能创建：", then a line
// such as "  第 7 行（路径太长）：" with the name behind it, and "  另有 5 个未列出" for those left out.
const std::string_view kMissingHeadStart = "有 ";
const std::string_view kMissingHeadEnd = " 个文件夹未能创建：";
const std::string_view kMissingLineStart = "  第 ";
const std::string_view kMissingLineWhy = " 行（";
const std::string_view kMissingLineEnd = "）：";
const std::string_view kMissingMoreStart = "  另有 ";
const std::string_view kMissingMoreEnd = " 个未列出";

const std::string_view kCopyDiffersStart = "复制到本文件夹的 ";
const std::string_view kCopyDiffersMiddle = " 与原文件 ";
const std::string_view kCopyDiffersEnd = " 不一致（复制未完成）；请重试，按任意键返回主面板";
const std::string_view kDiskFullStart = "磁盘已满，无法复制到 ";
const std::string_view kDiskFullMiddle = "（需要 ";
const std::string_view kDiskFullEnd = " 字节）；请腾出空间后重试，按任意键返回主面板";

const std::string_view kCodeDoneQuestion = "代码输入完成？";
const std::string_view kCodeDoneChoices = "[1]重置代码        [2]修改代码     [3]已完成";
const std::string_view kSaveQuestion = "请选择代码保存目录：";
const std::string_view kSaveChoices = "[1]软件所在目录  [2]默认保存目录  [3]自定义";
const std::string_view kCustomWarning = "输入错误概不负责！";
const std::string_view kCustomPrompt = "请输入（或拖动）文件夹名称：";
const std::string_view kCodeFileKept =
    "代码文件未能保存到目标位置（可能不能写入或磁盘已满），已保留在软件所在目录的 Codes.Txt "
    "中，请按任意键返回主面板";

const std::string_view kUsersFileStart = "已有另一个 ";
const std::string_view kUsersFileEnd = "，未作改动；请将它改名或移走后重试，按任意键返回主面板";
const std::string_view kRunsFileStart = "本次保存的 ";
const std::string_view kRunsFileEnd = " 未作改动；请将它改名或移走后重试，按任意键返回主面板";
const std::string_view kStartElsewhereEnd =
    "，请将它改名或移走，或在其他文件夹中运行本软件，按任意键退出";
const std::string_view kNotMadeTooLong = "路径太长";
const std::string_view kNotMadeRefusedName = "名称无效";
const std::string_view kNotMadeControlByte = "含控制字符";
const std::string_view kNotMadeTabInName = "名称中有制表符";
const std::string_view kNotMadeParent = "上级文件夹未创建";
const std::string_view kNotMadeFileThere = "已有同名文件";
const std::string_view kNotMadeUnknown = "原因不明";
const std::string_view kStoreNoFolder =
    "未输入文件夹名称，代码未保存，仍在软件所在目录的 Codes.Txt 中；请按任意键返回主面板";
const std::string_view kStoreFolderStart = "文件夹 ";
const std::string_view kStoreFolderMissing =
    " 不存在，代码未保存，仍在软件所在目录的 Codes.Txt 中；请先建好该文件夹或另选位置，"
    "按任意键返回主面板";
const std::string_view kStoreFolderIsFile =
    " 是文件而不是文件夹，代码未保存，仍在软件所在目录的 Codes.Txt 中；请另选位置，"
    "按任意键返回主面板";
const std::string_view kNotMadeNetworkPath = "网络或设备路径";
const std::string_view kUnheldInPath =
    "路径中有本软件不能传递的字符（显示为?），请将它改名后重试，按任意键返回主面板";
const std::string_view kStoreUnheld =
    "文件夹名称中有本软件不能传递的字符（显示为?），代码未保存，仍在软件所在目录的 Codes.Txt "
    "中；请将该文件夹改名或另选位置，按任意键返回主面板";
const std::string_view kUpdatePageLabel = "升级网址：";

}  // namespace tolvandrick::text
