#pragma once
// A test's steps with the file permissions of a user: where the test runs as root (CI does), a
// read-only file or folder would take root's writes, so the steps run in a forked child that
// hands the test's folder to an account without privileges and gives up root first.

#include <filesystem>
#include <functional>

namespace tolvandrick::testing {

// Runs steps as they are where the test runs as a user; as root, in a forked child as the
// account "nobody", which owns the folder and all it holds from then on. The child's failed
// checks are reported as they happen and fail the test.
void asUnprivilegedUser(const std::filesystem::path& folder, const std::function<void()>& steps);

}  // namespace tolvandrick::testing
