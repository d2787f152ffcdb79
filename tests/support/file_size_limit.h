#pragma once
// A full disk in a test: the file size limit makes a write fail part of the way, as a disk
// without room does. The signal the limit sends is ignored (the interpreter inherits that), so
// the write returns its error instead of ending the process.

#include <sys/resource.h>

#include <csignal>

namespace tolvandrick::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace tolvandrick::testing
