#include "sample_outline.h"

#include <cstdio>
#include <fstream>
#include <functional>

namespace tolvandrick::bench {
namespace fs = std::filesystem;
namespace {

// "目录" (C4 BF C2 BC), "项" (CF EE), "组" (D7 E9) and their UTF-8 spellings on disk.
struct Word {
    const char* cp936;
    const char* utf8;
};
const Word kWords[] = {{"\xC4\xBF\xC2\xBC", "\xE7\x9B\xAE\xE5\xBD\x95"},
                       {"\xCF\xEE", "\xE9\xA1\xB9"},
                       {"Part", "Part"},
                       {"\xD7\xE9", "\xE7\xBB\x84"}};

std::string nameTail(int level, int index) {
    return "_" + std::to_string(level) + "_" + std::to_string(index);
}

const char* asciiWord(Names names) {
    return names == Names::kShort ? "Item" : "ProjectDocumentsArchive";
}

// The smallest number of children per folder that gives `lines` folders within depth 4.
int branchingFor(int lines) {
    int b = 1;
    while (b + b * b + b * b * b + b * b * b * b < lines) ++b;
    return b;
}

}  // namespace

const char* shapeName(Shape shape) {
    return shape == Shape::kFlat ? "flat" : "balanced";
}

const char* namesName(Names names) {
    return names == Names::kChinese ? "chinese" : names == Names::kShort ? "short" : "long";
}

std::string folderNameOnDisk(Names names, int level, int index) {
    if (names != Names::kChinese) return asciiWord(names) + nameTail(level, index);
    return kWords[level % 4].utf8 + nameTail(level, index);
}

std::string folderName(Names names, int level, int index) {
    if (names != Names::kChinese) return asciiWord(names) + nameTail(level, index);
    return kWords[level % 4].cp936 + nameTail(level, index);
}

Outline writeOutline(const fs::path& file, int lines, Shape shape, Names names) {
    const bool flat = shape == Shape::kFlat;
    const int depth = flat ? 1 : 4;
    const int branching = flat ? lines : branchingFor(lines);
    std::ofstream out(file, std::ios::binary);
    Outline outline;
    std::vector<std::string> onDisk(depth), written(depth);
    int count = 0;
    std::function<void(int)> walk = [&](int level) {
        for (int i = 0; i < branching && count < lines; ++i) {
            // Each name of a flat outline takes its word by its place: one word alone in every
            // line ("目录" is valid UTF-8 as well) would make the file read as UTF-8.
            int word = flat ? i % 4 : level;
            std::string name = folderName(names, word, i);
            out << std::string(level, '\t') << name << "\r\n";
            ++count;
            onDisk[level] = folderNameOnDisk(names, word, i);
            std::string path, parent;
            for (int l = 0; l <= level; ++l) path += (l ? "/" : "") + onDisk[l];
            for (int l = 0; l < level; ++l) parent += (l ? "\\" : "") + written[l];
            written[level] = name;
            outline.folders.push_back(path);
            outline.besideLast = parent;
            if (level + 1 < depth) walk(level + 1);
        }
    };
    walk(0);
    return outline;
}

std::size_t missingFolders(const fs::path& work, const Outline& outline) {
    std::size_t missing = 0;
    for (const auto& path : outline.folders) {
        std::error_code error;
        if (fs::is_directory(work / path, error)) continue;
        // The first few by name, for a look at what the build could not make.
        if (++missing <= 5) std::fprintf(stderr, "missing: %s\n", path.c_str());
    }
    return missing;
}

}  // namespace tolvandrick::bench
