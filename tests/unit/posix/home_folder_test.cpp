/*
 * Checks which folder counts as the user's home: an absolute HOME is taken as it is, and with HOME
 * unset or not absolute the account's own folder is the answer. homeFolder() runs against the real
 * environment, homeInPasswd() against passwd text held in a string, so its cases need no such
 * accounts on the machine.
 */
#include "platform/posix/home_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvandrick::posix {
namespace {

// Puts HOME back as it was when the test ends.
class HomeGuard {
  public:
    HomeGuard() {
        // Copied at once, since setenv() may invalidate the pointer from getenv(). An empty
        // optional means HOME was unset, which differs from HOME set to "".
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

TEST(HomeFolder, TheAccountsHomeComesFromItsPasswdLine) {
    const std::string passwd =
        "root:x:0:0:root:/root:/bin/bash\n"
        "broken line\n"
        "short:x:1000:1000\n"
        "relative:x:1001:1001::home/relative:/bin/sh\n"
        "nohome:x:1002:1002:::/bin/sh\n"
        "user:x:1003:1003:A User,,,:/home/user:/bin/bash\n"
        "last:x:1004:1004::/home/last:/bin/sh";
    struct Case {
        unsigned long uid;
        std::string home;
    };
    // Uid 1000 has too few fields, 1001 a relative home, 1002 an empty one and 4242 no line; 1004
    // is found without a newline at its end.
    const std::vector<Case> cases = {
        {0, "/root"},         {1000, ""},           {1001, ""}, {1002, ""},
        {1003, "/home/user"}, {1004, "/home/last"}, {4242, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(homeInPasswd(passwd, c.uid), c.home) << c.uid;
    EXPECT_EQ(homeInPasswd("", 0), "");
    // The uid is compared whole.
    EXPECT_EQ(homeInPasswd("a:x:10:10::/home/a:/bin/sh\n", 1), "");
}

}  // namespace
}  // namespace tolvandrick::posix
