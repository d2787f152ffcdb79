#include "platform/posix/home_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tolvandrick::posix {
namespace {

// Puts HOME back as it was when the test ends.
class HomeGuard {
  public:
    HomeGuard() {
        if (const char* home = std::getenv("HOME")) saved_ = home;
    }
    ~HomeGuard() {
        if (saved_) {
            setenv("HOME", saved_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }

  private:
    std::optional<std::string> saved_;
};

TEST(HomeFolder, HomeWhenAbsoluteElseTheAccountsOwn) {
    HomeGuard guard;
    setenv("HOME", "/some/where", 1);
    EXPECT_EQ(homeFolder(), "/some/where");
    unsetenv("HOME");
    const std::string account = homeFolder();
    EXPECT_EQ(account.substr(0, 1), "/");
    EXPECT_TRUE(std::filesystem::is_directory(account)) << account;
    for (const char* unusable : {"", "relative/home", "~"}) {
        setenv("HOME", unusable, 1);
        EXPECT_EQ(homeFolder(), account) << "HOME=" << unusable;
    }
}

}  // namespace
}  // namespace tolvandrick::posix
