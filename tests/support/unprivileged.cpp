/*
 * Runs a test's steps directly for a user, or in a forked child for root, where the exit status
 * carries the outcome back: 0 for success, 1 for failed checks, 2 for a failed setup. What the
 * steps change in memory then stays in the child, so results for the parent have to go through
 * files.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace tolvandrick::testing {
namespace fs = std::filesystem;

namespace {

// The child's way out: its failures are in its status, and nothing of the parent's (GoogleTest's
// reports, buffers flushed twice) runs in it.
[[noreturn]] void endChild(int status) {
    // _exit leaves stdio buffers unwritten, so the failure messages are flushed by hand.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

void becomeUnprivileged(const fs::path& folder) {
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    std::error_code error;
    // Done while still root, which may give files away; lchown changes a link itself, not its
    // target.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (lchown(entry->path().c_str(), uid, gid) != 0) {
            ADD_FAILURE() << "cannot hand " << entry->path() << " to an unprivileged user";
            endChild(2);
        }
    }
    if (error || lchown(folder.c_str(), uid, gid) != 0) {
        ADD_FAILURE() << "cannot hand " << folder << " to an unprivileged user";
        endChild(2);
    }
    // Groups go first, since a process that has given up root's uid may no longer change them.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0 || geteuid() == 0) {
        ADD_FAILURE() << "cannot give up root";
        endChild(2);
    }
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
        ADD_FAILURE() << "an unprivileged user cannot reach " << folder
                      << ": a folder above it keeps others out (TMPDIR under /root?)";
        endChild(2);
    }
}

}  // namespace

void asUnprivilegedUser(const fs::path& folder, const std::function<void()>& steps) {
    if (geteuid() != 0) {
        steps();
        return;
    }
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        becomeUnprivileged(folder);
        steps();
        endChild(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the steps run as an unprivileged user failed (see above), status " << status;
}

}  // namespace tolvandrick::testing
