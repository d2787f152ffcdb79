#pragma once
// Every text of the stand-in interpreter that holds Chinese, as CP936 bytes, worded as the
// Simplified-Chinese Windows command interpreter words it. One translation unit of its own, built
// with the CP936 execution charset.

#include <string_view>

namespace tolvandrick::hostcmd::text {

// Complaints shared by several commands.
extern const std::string_view kBadName;
extern const std::string_view kFileNotFound;
extern const std::string_view kPathNotFound;
extern const std::string_view kNoDrive;
extern const std::string_view kAccessDenied;
extern const std::string_view kNameTooLong;
extern const std::string_view kDiskFull;
extern const std::string_view kDirectoryNotEmpty;
extern const std::string_view kInvalidFolderName;
extern const std::string_view kInUse;
extern const std::string_view kFailed;
extern const std::string_view kSyntax;
extern const std::string_view kInvalidSwitch;     // the switch follows
extern const std::string_view kInvalidParameter;  // the parameter follows
extern const std::string_view kNotRecognizedEnd;  // after "'name"
extern const std::string_view kBatchFileMissing;
extern const std::string_view kConfirmEnd;  // after the name asked about

// md, copy, del.
extern const std::string_view kAlreadyExistsStart;
extern const std::string_view kAlreadyExistsEnd;
extern const std::string_view kOntoItself;
extern const std::string_view kCopiedStart;  // the count follows, right-aligned in 10 columns
extern const std::string_view kCopiedEnd;
extern const std::string_view kCouldNotFind;  // the full name follows

// dir.
extern const std::string_view kVolumeStart;  // the drive letter follows
extern const std::string_view kVolumeEnd;
extern const std::string_view kSerialNumber;
extern const std::string_view kDirectoryOf;  // after the folder
extern const std::string_view kFiles;
extern const std::string_view kBytes;
extern const std::string_view kFolders;
extern const std::string_view kBytesFree;
extern const std::string_view kNoFileFound;

// echo, chcp.
extern const std::string_view kEchoIsOn;
extern const std::string_view kEchoIsOff;
extern const std::string_view kActiveCodePage;
extern const std::string_view kInvalidCodePage;

// start, explorer: the host has no registry, so these are the stand-in's own.
extern const std::string_view kStartNotFoundStart;  // the name follows
extern const std::string_view kStartNotFoundEnd;
extern const std::string_view kNoEditorStart;  // the name follows
extern const std::string_view kNoEditorEnd;
extern const std::string_view kNoBrowser;
extern const std::string_view kNoOpener;
extern const std::string_view kBrowserFailed;
extern const std::string_view kAddressToCopy;  // the address follows on a row of its own
extern const std::string_view kPressAnyKey;
extern const std::string_view kCannotOpenStart;  // the name follows
extern const std::string_view kNoDesktopEnd;
extern const std::string_view kNoOpenerEnd;
extern const std::string_view kDesktopFailedEnd;

}  // namespace tolvandrick::hostcmd::text
