#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/host.h"
#include "platform/posix/profile_folder.h"
#include "platform/posix/windows_names.h"

namespace tolvandrick {
namespace {

bool isFolder(const std::string& hostPath) {
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The stand-in's dir shows times in the local time of the process, as this does.
LocalMinute localMinute(time_t when) {
    struct tm t {};
    localtime_r(&when, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min};
}

}  // namespace

bool hostIsFile(std::string_view programName) {
    if (programName.empty()) return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(hostFileName(programName), ignored);
}

bool hostSameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ignored;
    return std::filesystem::equivalent(hostFileName(a), hostFileName(b), ignored);
}

bool hostFolderExists(std::string_view programName) {
    winnames::Resolved folder = winnames::resolve(programName);
    return folder.ok() && isFolder(folder.host);
}

std::optional<FileStamp> hostFileStamp(std::string_view programName) {
    struct stat st;
    const std::string host = hostFileName(programName);
    if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.written = localMinute(st.st_mtim.tv_sec);
    time_t up = st.st_mtim.tv_sec % 2 != 0 ? st.st_mtim.tv_sec + 1 : st.st_mtim.tv_sec;
    if (st.st_mtim.tv_sec % 2 == 0 && st.st_mtim.tv_nsec != 0) up += 2;
    stamp.writtenRoundedUp = localMinute(up);
    return stamp;
}

ProfilePlace hostProfilePlace(std::string_view belowProfile) {
    // Resolved as the stand-in resolves the command line after expanding %userprofile%.
    std::string name = winnames::userProfile().value_or("");
    name += '\\';
    name += belowProfile;
    winnames::Resolved place = winnames::resolve(name);
    if (!place.ok()) return {std::string(name), false};
    struct stat st;
    return {winnames::inCp936(place.host), lstat(place.host.c_str(), &st) == 0};
}

}  // namespace tolvandrick
