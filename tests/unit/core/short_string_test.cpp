/*
 * Checks that a string of fixed capacity, 255 bytes for Str, silently drops what does not fit, and
 * that its positions count from one when reading, inserting and erasing.
 */
#include "core/short_string.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvandrick {
namespace {

TEST(ShortString, EveryWayOfGrowingCutsAtTheCapacity) {
    const std::string long300(300, 'a');
    Str assigned(long300);
    EXPECT_EQ(assigned.size(), 255u);

    // Of the eight bytes added to 250, five fit: c to g stay, h to j are lost.
    Str appended(std::string(250, 'b'));
    appended += "cdefghij";
    EXPECT_EQ(appended.size(), 255u);
    EXPECT_EQ(appended.view().substr(250), "cdefg");

    Str joined = Str(std::string(200, 'x')) + std::string(100, 'y');
    EXPECT_EQ(joined.size(), 255u);

    ShortString<20> version("1.0.1.0 and far too long");
    EXPECT_EQ(version.size(), 20u);
}

TEST(ShortString, PositionsCountFromOneAndOutsideReadsAsNothing) {
    Str s("Root\\A");
    EXPECT_EQ(s.at(1), 'R');
    EXPECT_EQ(s.at(5), '\\');
    EXPECT_EQ(s.at(0), 0);
    EXPECT_EQ(s.at(7), 0);
    EXPECT_EQ(s.last(), 'A');
}

// The insert shifts 255 bytes right by one, so the z falls off the end.
TEST(ShortString, InsertInFrontOfAFullStringPushesOutItsLastByte) {
    Str full(std::string(254, 'a') + "z");
    full.insert("\"", 1);
    EXPECT_EQ(full.size(), 255u);
    EXPECT_EQ(full.first(), '"');
    EXPECT_EQ(full.last(), 'a');
    full.append('"');
    EXPECT_EQ(full.last(), 'a');  // no longer fits
}

TEST(ShortString, Erase) {
    Str s("\"Tree.txt\"");
    s.erase(1);
    // The size is taken after the first erase: 9, where the closing quote now stands.
    s.erase(s.size());
    EXPECT_EQ(s, "Tree.txt");
    s.erase(5, 99);  // from position 5 to the end, however many are asked for
    EXPECT_EQ(s, "Tree");
    s.erase(1, 99);
    EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace tolvandrick
