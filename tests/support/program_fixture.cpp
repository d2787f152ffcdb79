/*
 * Gives a test a new directory to work in and deletes it afterwards, so relative file names land
 * there.
 */
#include "support/program_fixture.h"

#include <fstream>
#include <iterator>
#include <random>

namespace tolvandrick::testing {

void ProgramFixture::SetUp() {
    previousDir = std::filesystem::current_path();
    std::random_device seed;
    workDir = std::filesystem::temp_directory_path() /
              ("tolvandrick-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(workDir);
    std::filesystem::current_path(workDir);
}

void ProgramFixture::TearDown() {
    // Go back first: the working directory belongs to the whole process, and workDir is about to
    // vanish.
    std::filesystem::current_path(previousDir);
    std::error_code ignored;
    // Without the owner's rights on workDir, remove_all could not empty it; errors here are
    // dropped.
    std::filesystem::permissions(workDir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(workDir, ignored);
}

void ProgramFixture::writeFile(const std::filesystem::path& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramFixture::readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    // A file that can't be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tolvandrick::testing
