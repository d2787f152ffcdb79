#pragma once
// What the benchmark looks for on the program's screens (as the terminal shows them, UTF-8),
// and the keys that lead there: a space past the start-up screen, "3" for a build, "2" for a
// location typed in, "0" to leave.

namespace tolvandrick::bench::screen {

constexpr const char* kStartUp = "请按任意键继续...";
constexpr const char* kMainMenu = "[0]:退出软件";
constexpr const char* kLocations = "[0]返回主面板";
constexpr const char* kLocationPrompt = "发生错误概不负责）：";
constexpr const char* kDone = "已完成！";
constexpr const char* kNotFound = "无法找到";
constexpr const char* kStopped = "按任意键退出";
constexpr const char* kFarewell = "请按[Q]键升级软件";

// The commands the program runs before its start-up screen (chcp, MODE, title).
constexpr int kStartUpCommands = 3;

}  // namespace tolvandrick::bench::screen
