#pragma once
// A temporary folder for one measurement, with a home and a working folder, gone afterwards.

#include <filesystem>
#include <string>

namespace tolvandrick::bench {

struct ScratchFolder {
    explicit ScratchFolder(const std::string& tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path work;
};

}  // namespace tolvandrick::bench
