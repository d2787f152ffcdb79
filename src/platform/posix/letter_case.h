#pragma once
// An entry of a POSIX folder found case-insensitively (ASCII letters only), as Windows finds
// one: by asking the disk for each other spelling of the name, or by reading the folder,
// whichever costs less for the folder's size; or not at all, where it is known already that no
// entry of the folder spells the name in any letter case (CaseTwinKnowledge).

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::winnames {

// Who may know, without a look at a folder, that none of its entries equals a name
// case-insensitively: the program while it makes folders (platform/posix/folder_watch.h), and
// the stand-in for the one name the program handed down with its start.
class CaseTwinKnowledge {
  public:
    virtual ~CaseTwinKnowledge() = default;
    // True only when no entry of hostFolder ("" for the current folder) equals name
    // case-insensitively, as written included; false when that is not known.
    virtual bool knownWithoutTwin(const std::string& hostFolder, std::string_view name) = 0;
};

// The knowledge the look-ups below ask first; nullptr for none. The caller keeps it alive.
void useKnowledge(CaseTwinKnowledge* knowledge);

// The environment variable in which the program hands the stand-in the host path of the one
// new name it knows to have no twin in its folder, and the knowledge that reads it.
constexpr std::string_view kNewNameVariable = "TOLVANDRICK_NEW_NAME";
class HandedDownName : public CaseTwinKnowledge {
  public:
    // The variable's value; nothing is known without one.
    explicit HandedDownName(const char* hostPath) : hostPath_(hostPath ? hostPath : "") {}
    bool knownWithoutTwin(const std::string& hostFolder, std::string_view name) override;

  private:
    std::string hostPath_;
};

// The path of name in hostFolder ("" for the current folder).
std::string inFolder(const std::string& hostFolder, std::string_view name);

// The name of an entry of hostFolder that equals name case-insensitively; the exact spelling
// when it exists.
std::optional<std::string> findEntry(const std::string& hostFolder, std::string_view name);

// Another spelling of name in hostFolder, the name as written being known to be missing; the
// folder's size when it is known already.
std::optional<std::string> otherSpelling(const std::string& hostFolder, std::string_view name,
                                         std::optional<off_t> folderSize = std::nullopt);

}  // namespace tolvandrick::winnames
