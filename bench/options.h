#pragma once
// What a run of the benchmark measures, from its command line.

#include <filesystem>
#include <string>
#include <vector>

#include "sample_outline.h"

namespace tolvandrick::bench {

struct Options {
    std::filesystem::path benchFolder;  // where this bench and its floor programs are
    std::string program;                // the native program
    std::vector<int> sizes;
    int repeat = 3;
    std::vector<Shape> shapes{Shape::kBalanced, Shape::kFlat};
    std::vector<Names> names{Names::kChinese, Names::kShort, Names::kLong};
    int startups = -1;    // start-ups alone; -1: the mode's own number
    int floorStarts = 0;  // starts per floor measurement; 0: by the outline's size
    bool floorsOnly = false;
    bool wine = false;
    std::string windowsProgram;  // with --wine: tolvandrick.exe
};

}  // namespace tolvandrick::bench
