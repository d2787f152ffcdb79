/*
 * Two fixed Chinese messages; only the first ends with a line break.
 */
#include "platform/win32/texts.h"

namespace tolvandrick::text {

const std::string_view kNeedsConsole =
    "Tolvandrick 须在控制台窗口中运行，其输入与输出不能重定向。\n";
const std::string_view kPressKeyToClose = "请按任意键关闭窗口...";

}  // namespace tolvandrick::text
