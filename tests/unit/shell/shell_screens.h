#pragma once
// What the shell's screens look like, written out from the user's side, and the commands
// every run begins with. Shared by the shell's flow tests.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/lines.h"
#include "support/program_fixture.h"
#include "support/screens.h"

namespace tolvandrick::testing {

inline const Cp936Lines kStartUpCommands = {
    "chcp 936",
    "MODE con: COLS=80 LINES=22",
    "title Vantoq_Kesrin快速创建文件夹 V1.0.1.0 二周年特别版",
};

// The farewell's clean-up after a run that wrote the tutorial; a run that wrote no working file
// runs none.
inline const std::string kTutorialCleanUp = "del Learn.Txt";

inline const Cp936Lines kMenuRows = {
    "欢迎使用Vantoq - Tolvandrick软件",
    "软件将提供以下服务，请选择相对应的数字运作软件：",
    "[1]:学习创建",
    "[2]:创建代码",
    "[3]:开始创建",
    "[4]:绿色卸载",
    "[0]:退出软件",
};

inline const Cp936Lines kFarewellRows = {
    "感谢使用该软件！",
    "软件来自：Vantoq系统工具",
    "软件版本：1.0.1.0 二周年特别版",
    "请按[Q]键升级软件，或按任意键退出",
};

inline const std::string kRecordsShredded = "系统记录已粉碎完毕！请手动删除本软件！";

// The main menu, its cursor behind the question of row 2.
inline const ExpectedScreen kMainMenu{kMenuRows, 49, 2};

// The farewell screen: the message, as many rows as it takes, above the farewell's own rows.
// The farewell, with the message when there is one, and the row that says where the user's code
// file stays when one is named.
inline ExpectedScreen farewellScreen(const std::string& message, const std::string& kept = {}) {
    Cp936Lines rows;
    if (!message.empty()) rows = wrapped(message);
    if (!kept.empty()) {
        const Cp936Lines keptRows = wrapped("您的代码保留在：" + kept);
        rows.insert(rows.end(), keptRows.begin(), keptRows.end());
    }
    rows.insert(rows.end(), kFarewellRows.begin(), kFarewellRows.end());
    const int cursorRow = static_cast<int>(rows.size()) + 1;
    return ExpectedScreen(std::move(rows), 1, cursorRow);
}

// Test names for a table of cases from each case's label.
struct ByLabel {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name;
        for (const char* p = info.param.label; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    }
};

}  // namespace tolvandrick::testing
