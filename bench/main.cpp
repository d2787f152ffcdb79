// The cost of a build per folder, measured through the real program on a pseudo-terminal, side
// by side with the floors of one child start. Not a test: nothing here asserts a time. See the
// bench/README.md for what each figure means.

#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "failure.h"
#include "native_bench.h"
#include "options.h"
#include "processes.h"
#include "wine_bench.h"

namespace {

namespace fs = std::filesystem;
using tolvandrick::bench::Names;
using tolvandrick::bench::Options;
using tolvandrick::bench::Shape;

constexpr const char* kUsage =
    "usage: build_bench [--program PATH] [--sizes 100,1000,10000] [--repeat 3]\n"
    "                   [--shape balanced|flat|both] [--names chinese,short,long]\n"
    "                   [--startups N] [--floor-starts N]\n"
    "                   [--floors-only] [--wine[=PATH]]\n";

[[noreturn]] void usage() {
    std::fputs(kUsage, stderr);
    std::exit(2);
}

std::vector<int> sizeList(const std::string& text) {
    std::vector<int> sizes;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        int lines = std::atoi(item.c_str());
        if (lines <= 0) usage();
        sizes.push_back(lines);
    }
    return sizes;
}

std::vector<Shape> shapeList(const std::string& text) {
    if (text == "balanced") return {Shape::kBalanced};
    if (text == "flat") return {Shape::kFlat};
    if (text == "both") return {Shape::kBalanced, Shape::kFlat};
    usage();
}

std::vector<Names> namesList(const std::string& text) {
    std::vector<Names> names;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        if (item == "chinese") {
            names.push_back(Names::kChinese);
        } else if (item == "short") {
            names.push_back(Names::kShort);
        } else if (item == "long") {
            names.push_back(Names::kLong);
        } else {
            usage();
        }
    }
    if (names.empty()) usage();
    return names;
}

Options parse(int argc, char** argv) {
    Options options;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) usage();
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--program") {
            options.program = value(i);
        } else if (a == "--sizes") {
            options.sizes = sizeList(value(i));
        } else if (a == "--repeat") {
            options.repeat = std::max(1, std::atoi(value(i).c_str()));
        } else if (a == "--shape") {
            options.shapes = shapeList(value(i));
        } else if (a == "--names") {
            options.names = namesList(value(i));
        } else if (a == "--startups") {
            options.startups = std::max(0, std::atoi(value(i).c_str()));
        } else if (a == "--floor-starts") {
            options.floorStarts = std::max(1, std::atoi(value(i).c_str()));
        } else if (a == "--floors-only") {
            options.floorsOnly = true;
        } else if (a == "--wine" || a.rfind("--wine=", 0) == 0) {
            options.wine = true;
            if (a.size() > 7) options.windowsProgram = a.substr(7);
        } else {
            usage();
        }
    }
    return options;
}

// Paths made absolute (the programs start in folders of their own), defaults beside this bench:
// the native program in the build folder above it, the Windows build beside that folder.
void resolve(Options& options) {
    options.benchFolder = fs::canonical("/proc/self/exe").parent_path();
    const fs::path build = options.benchFolder.parent_path();
    if (options.program.empty()) options.program = (build / "tolvandrick").string();
    if (options.windowsProgram.empty()) {
        options.windowsProgram = (build.parent_path() / "windows" / "tolvandrick.exe").string();
    }
    options.program = fs::absolute(options.program).lexically_normal().string();
    options.windowsProgram = fs::absolute(options.windowsProgram).lexically_normal().string();
    if (options.sizes.empty()) {
        options.sizes =
            options.wine ? std::vector<int>{100, 1000} : std::vector<int>{100, 1000, 10000};
    }
    const std::string& needed = options.wine ? options.windowsProgram : options.program;
    if (!fs::is_regular_file(needed)) {
        std::fprintf(stderr, "no program at %s: build it first (see README)\n", needed.c_str());
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    resolve(options);
    tolvandrick::bench::Reaper reaper;
    try {
        if (!options.wine) return tolvandrick::bench::runNativeBench(options, reaper);
        // Wine starts every process of its own as an orphan; as their reaper the bench sees
        // each one end, with its name and its CPU time.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        return tolvandrick::bench::runWineBench(options, reaper);
    } catch (const tolvandrick::bench::BenchFailure& failure) {
        std::fprintf(stderr, "build_bench: %s\n", failure.what());
        return 1;
    }
}
