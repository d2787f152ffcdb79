#pragma once
// Fresh folders for tests, and the files in them read and written byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::testing {

// A fresh folder of its own under the system's temporary folder (its path canonical), removed
// with all it holds when the object goes, even where a test took its write permission away.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(std::string_view label = "test");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A test that runs in a fresh temporary folder as its working directory; the working
// directory of before comes back at its end.
class InTemporaryFolder : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path workDir;
    std::filesystem::path previousDir;

  private:
    std::optional<TemporaryFolder> folder_;
};

// A file byte for byte: written whole (created, or emptied first), read whole ("" when missing).
void writeBytes(const std::filesystem::path& name, std::string_view bytes);
std::string readBytes(const std::filesystem::path& name);

}  // namespace tolvandrick::testing
