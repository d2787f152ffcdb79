#pragma once
// Windows file names on a POSIX disk: the rules the stand-in interpreter and the program share.
//
// A Windows name is CP936 text. "\" and "/" both separate folders; a drive ("C:") or a leading
// separator means the root of the one drive there is; "." and ".." are taken apart before the
// disk is asked. Every component is matched to an existing entry case-insensitively (ASCII
// letters only; platform/posix/letter_case.h), or taken as written when there is none;
// trailing blanks and dots of a component are dropped, as Windows drops them. Names that
// Windows refuses stay refused here. On the disk names are spelled in the charset of the user's
// locale: UTF-8, or under a GB locale (GBK, GB18030, GB2312) the CP936 bytes as they stand.
//
// The root of the drive is "/", unless the environment variable TOLVANDRICK_DRIVE_ROOT names
// another folder to stand for it. Only the stand-in interpreter and the tests set it, so that a
// test of names such as "\Top" or "C:\Users" never writes into the real root.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace tolvandrick::winnames {

enum class Fault {
    kNone,
    kBadName,  // Windows answers "the file name, folder name or volume label syntax is wrong"
    kDevice,   // the last component names a device (CON, NUL, ...), not a file
    kNoDrive,  // a drive letter other than the one drive there is
};

enum class Device { kNone, kNul, kCon, kOther };

struct Resolved {
    std::string host;  // the host path (the locale's charset): relative when the name was relative
    Fault fault = Fault::kNone;
    Device device = Device::kNone;  // set with Fault::kDevice
    bool endsInSeparator = false;   // "Root\": the name can only be a folder
    // Nothing was there under the name, matched case-insensitively: a folder on the way, or the
    // last.
    bool missing = false;
    // The entry was there under its name as written: what lstat told of it, so that a command
    // need not ask again.
    bool found = false;
    struct stat entry {};
    bool ok() const { return fault == Fault::kNone; }
};

// The folder standing for the drive root, absolute, without a trailing "/" unless it is "/".
const std::string& driveRoot();
// The letter of that drive: the one %SYSTEMDRIVE% names, else C.
char driveLetter();

Resolved resolve(std::string_view windowsName);

// A CP936 name as the host spells it on the disk (UTF-8, or CP936 as it stands under a GB
// locale); nothing when it is no valid CP936.
std::optional<std::string> hostSpellingOf(std::string_view cp936);

// Host text (UTF-8, or CP936 as it stands under a GB locale) in CP936; "?" stands for each
// character that CP936 cannot hold, as
// Windows shows it.
std::string inCp936(std::string_view hostName);

// A host file name as a listing or a message shows it: in CP936, and with "?" for the control
// bytes that no Windows name holds, so that a name can neither break a listing into lines nor
// send the terminal a sequence.
std::string listingName(std::string_view hostName);

// The Windows spelling ("C:\...", CP936) of an absolute host path.
std::string windowsPath(std::string_view absoluteHostPath);

}  // namespace tolvandrick::winnames
