#pragma once
// A file in memory that the text-file reader opens by name, so an input reaches the program's
// line rules exactly as a file on disk would, without touching the disk.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tolvandrick::fuzz {

class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("tolvandrick-fuzz", 0)) {
        if (fd_ < 0) std::abort();
        name_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Each open of the name reads these bytes from the start.
    void hold(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(fd_, 0) != 0) std::abort();
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
    const std::string& name() const { return name_; }

  private:
    int fd_;
    std::string name_;
};

}  // namespace tolvandrick::fuzz
