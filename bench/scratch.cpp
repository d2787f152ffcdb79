/*
 * Makes a fresh folder under the system's temporary folder, named by process id and tag, and
 * removes it on destruction.
 */
#include "scratch.h"

#include <unistd.h>

namespace tolvandrick::bench {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& tag)
    : root(fs::temp_directory_path() /
           ("tolvandrick-bench-" + std::to_string(getpid()) + "-" + tag)),
      home(root / "home"),
      work(root / "work") {
    fs::remove_all(root);
    fs::create_directories(home);
    fs::create_directories(work);
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal is not thrown from the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace tolvandrick::bench
