/*
 * Creates a uniquely named folder, deletes it when its object goes, and lets a test fixture work
 * inside one, with two helpers that write and read whole files.
 */
#include "support/temporary_folder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tolvandrick::testing {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(std::string_view label) {
    std::string pattern =
        (fs::temp_directory_path() / ("tolvandrick-" + std::string(label) + "-XXXXXX")).string();
    // mkdtemp replaces the X's within pattern's own buffer, so afterwards pattern names the folder
    // it made.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = fs::canonical(pattern);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Entries can't be deleted from a folder without write permission, so the owner's rights come
    // back first; the error_code forms keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void InTemporaryFolder::SetUp() {
    folder_.emplace();
    workDir = folder_->path();
    previousDir = fs::current_path();
    fs::current_path(workDir);
}

void InTemporaryFolder::TearDown() {
    // Step out first, so the working directory is not the folder being removed.
    fs::current_path(previousDir);
    folder_.reset();
}

void writeBytes(const fs::path& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tolvandrick::testing
