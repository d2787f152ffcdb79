#pragma once
// While the program makes folders, one md command after another (a build), it knows of every
// folder it has looked into which names its entries spell, case-insensitively, so that neither
// it nor the stand-in reads a folder again for each new name: a folder of thousands of entries
// costs more to read than the command.
//
// A folder is read once, after the kernel has been asked to report every entry made in it from
// then on (inotify: a file, a folder or a link made, or one renamed into it), by whomever; each
// answer first takes in every report queued so far. So an entry made by anyone before the
// answer is known to it, exactly as a look at the disk would find it. The names are kept as a
// filter of fixed size (a Bloom filter over the folder's watch and the name in ASCII lower
// case): it can say "perhaps" of a name that is not there, never "no" of one that is, and
// "perhaps" leaves the look-up to the disk. Entries removed stay "perhaps" for the same reason.
// A folder that finds names without regard to letter case itself (FAT, a case-folding ext4
// folder) needs no list: a name missing there has no twin. Where the system does not report
// every change (no inotify, too many watches, reports lost, a network disk, where other machines
// make entries unreported), nothing is known and every look-up asks the disk, as without the
// watch.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/letter_case.h"

namespace tolvandrick::posix {

class FolderWatch : public winnames::CaseTwinKnowledge {
  public:
    FolderWatch() = default;
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts knowing (nothing yet); false where the system cannot report changes.
    bool begin();
    // Forgets everything and stops the reports.
    void end();
    bool watching() const { return fd_ >= 0; }

    bool knownWithoutTwin(const std::string& hostFolder, std::string_view name) override;

    // The host path of the last name answered for as without a twin since the last call,
    // then forgotten; empty when there was none.
    std::string takeLastAnswered();

  private:
    struct FreeBits {
        void operator()(std::uint64_t* bits) const;
    };

    enum class Known : std::uint8_t { kUnread, kListed, kFoldsItself, kNothing };

    void takeReports();
    Known read(int watch, const std::string& hostFolder);
    void note(int watch, std::string_view name);
    bool mayHold(int watch, std::string_view name) const;
    void forgetAll();

    int fd_ = -1;
    std::vector<Known> known_;  // by watch descriptor
    std::unique_ptr<std::uint64_t[], FreeBits> bits_;
    std::string lastAnswered_;
};

}  // namespace tolvandrick::posix
