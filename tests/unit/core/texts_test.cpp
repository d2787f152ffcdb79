#include "core/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolvandrick {
namespace {

// These bytes are written out by hand so that a build without the CP936 execution charset
// fails here, not only on a user's screen.
TEST(Texts, AreCp936BytesOfTheWidthsTheScreensDependOn) {
    EXPECT_EQ(text::kMainMenu[0],
              "\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Vantoq - Tolvandrick\xC8\xED\xBC\xFE");
    EXPECT_EQ(text::kBanben, "1.0.1.0 \xB6\xFE\xD6\xDC\xC4\xEA\xCC\xD8\xB1\xF0\xB0\xE6");
    EXPECT_EQ(text::kBanben.size(), 20u);
    EXPECT_EQ(text::kMainMenu[1].size(), 48u);
    EXPECT_EQ(text::kPressAnyKey.size(), 17u);
    EXPECT_EQ(text::kTitleCommand.size() + text::kBanben.size(), 55u);
    EXPECT_EQ(text::kRemovalQuestion.size(), 20u);
    EXPECT_EQ(text::kRecordsShredded.size(), 38u);
    EXPECT_EQ(text::kLocationChoices.size(), 41u);
    EXPECT_EQ(text::kLocationPrompt.size(), 50u);
    EXPECT_EQ(text::kCodeDoneChoices.size(), 44u);
    EXPECT_EQ(text::kSaveChoices.size(), 43u);
    EXPECT_EQ(text::kCustomPrompt.size(), 28u);
    EXPECT_EQ(text::kDoneAnyKey.size(), 22u);
    EXPECT_EQ(text::kTutorialHead[3].size(), 73u);
    EXPECT_EQ(text::kTutorialHead[6].size(), 90u);
    EXPECT_EQ(text::kTutorialClosing.size(), 34u);
    // A build's progress row and its report of the folders not made are cut to the screen's
    // width by these byte counts.
    EXPECT_EQ(text::kProgressStart, "\xD5\xFD\xD4\xDA\xB4\xB4\xBD\xA8\xCE\xC4\xBC\xFE\xBC\xD0 ");
    EXPECT_EQ(text::kProgressName, "\xA3\xBA");
    EXPECT_EQ(text::kMissingLineStart.size(), 5u);
    EXPECT_EQ(text::kMissingLineWhy.size(), 5u);
    EXPECT_EQ(text::kMissingLineEnd.size(), 4u);
    EXPECT_EQ(text::kRecordsRemain.size(), 24u);
}

// A refusal that stands alone on its screen before a key is one row of the 80-column window,
// its last column blank, so the key waits right behind it. (The refusal of a folder another copy
// holds names that copy and how to end it, in as many rows as that takes.)
TEST(Texts, OneRowRefusalsFitTheWindow) {
    for (std::string_view row : {text::kNetworkFolder, text::kWindowsFolder, text::kUnheldInPath}) {
        EXPECT_LE(row.size(), 79u) << row.size();
    }
}

TEST(Texts, TutorialExampleIsAValidOutlineWithDistinctSiblings) {
    const int depths[] = {0, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 1, 0, 1, 1, 0, 1, 1};
    std::vector<std::string> parents(4);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < text::kTutorialExample.size(); ++i) {
        const auto& line = text::kTutorialExample[i];
        EXPECT_EQ(line.depth, depths[i]) << "line " << i + 1;
        std::string name(line.name);
        // Only whole characters: no byte that a walk could take for a backslash, no name a
        // folder cannot carry.
        EXPECT_EQ(name.find('\\'), std::string::npos);
        EXPECT_NE(name.back(), '.');
        EXPECT_NE(name.back(), ' ');
        std::string path = (line.depth ? parents[line.depth - 1] + "\\" : "") + name;
        EXPECT_TRUE(seen.insert(path).second) << "two folders named " << path;
        parents[line.depth] = path;
    }
}

}  // namespace
}  // namespace tolvandrick
