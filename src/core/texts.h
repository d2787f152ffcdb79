#pragma once
// Every text of the program that holds Chinese, as CP936 bytes. They live in one translation
// unit built with the CP936 execution charset, so code built by a compiler without that option
// (the fuzzers) never holds them.

#include <array>
#include <string_view>

namespace tolvandrick::text {

// Start-up and main menu.
extern const std::string_view kBanben;        // the version, 20 bytes
extern const std::string_view kTitleCommand;  // "title ..." without the version
extern const std::string_view kVersionLabel;
extern const std::array<std::string_view, 9> kNew;  // the start-up notes
extern const std::string_view kPressAnyKey;
extern const std::array<std::string_view, 7> kMainMenu;

// A working folder the program does not start in, on one row before a key ends the program.
// Another copy runs in this folder: "另一个本软件", its process number where it is known, what to
// do, and how to end a copy whose window or terminal is gone.
extern const std::string_view kFolderTakenStart;
extern const std::string_view kProcessNumberStart;  // "（进程号 " ... the number ...
extern const std::string_view kProcessNumberEnd;    // ... "）"
extern const std::string_view kFolderTakenRuns;
extern const std::string_view kEndWithTaskkill;   // ... the number follows ...
extern const std::string_view kEndWithKill;       // ... the number follows ...
extern const std::string_view kEndByNumberEnd;    // ... after the number
extern const std::string_view kEndInTaskManager;  // without a number
extern const std::string_view kEndWithPs;         // without a number
extern const std::string_view kFolderTakenEnd;
extern const std::string_view kNetworkFolder;  // a UNC path, where the interpreter cannot run
extern const std::string_view kWindowsFolder;  // the Windows folder, or one below it

// Farewell.
extern const std::string_view kThanks;
extern const std::string_view kMadeBy;
extern const std::string_view kUpgradePrompt;
extern const std::string_view kCodeFileStays;  // where the user's code file stays, then the path

// Record removal.
extern const std::string_view kRemovalQuestion;
extern const std::string_view kRemovalChoices;
extern const std::string_view kRecordsShredded;
extern const std::string_view kRecordsRemain;  // ... where they are follows

// Tutorial file.
extern const std::array<std::string_view, 10> kTutorialHead;  // heading, 8 rules, "示例："
struct ExampleLine {
    int depth;
    std::string_view name;
};
extern const std::array<ExampleLine, 23> kTutorialExample;
extern const std::string_view kTutorialClosing;

// Build run and tree builder.
extern const std::string_view kRunning;
extern const std::string_view kDoneAnyKey;
extern const std::string_view kLocationQuestion;
extern const std::string_view kLocationChoices;
extern const std::string_view kLocationPrompt;
extern const std::string_view kNotFoundStart;
extern const std::string_view kNotFoundEnd;
// The working copy is not the file it was copied from (a copy cut short): the copy's full path,
// the location's, then what to do.
extern const std::string_view kCopyDiffersStart;
extern const std::string_view kCopyDiffersMiddle;
extern const std::string_view kCopyDiffersEnd;
// No room for the working copy: where it was to go, the bytes it needs, then what to do.
extern const std::string_view kDiskFullStart;
extern const std::string_view kDiskFullMiddle;
extern const std::string_view kDiskFullEnd;
extern const std::string_view kDepthJumpLine;    // "第 " ... line number follows
extern const std::string_view kDepthJumpDetail;  // ... what is wrong with it
extern const std::string_view kUnconvertibleDetail;
extern const std::string_view kNotUtf16Detail;
extern const std::string_view kProgramStops;      // the key prompt before the stop
extern const std::string_view kProgressStart;     // "正在创建文件夹 " count/total ...
extern const std::string_view kProgressName;      // ... then the name
extern const std::string_view kMissingHeadStart;  // "有 " count ...
extern const std::string_view kMissingHeadEnd;
extern const std::string_view kMissingLineStart;  // "  第 " line number ...
extern const std::string_view kMissingLineWhy;    // " 行（" ... why ...
extern const std::string_view kMissingLineEnd;    // ... "）：" then the name
extern const std::string_view kMissingMoreStart;  // "  另有 " count ...
extern const std::string_view kMissingMoreEnd;

// Code file editing and saving.
extern const std::string_view kCodeDoneQuestion;
extern const std::string_view kCodeDoneChoices;
extern const std::string_view kSaveQuestion;
extern const std::string_view kSaveChoices;
extern const std::string_view kCustomWarning;
extern const std::string_view kCustomPrompt;
extern const std::string_view kCodeFileKept;  // in place of the done screen: no copy arrived

// A file that keeps a flow from going on, named by its full path with what to do; what a build
// could not make, and why.
extern const std::string_view kUsersFileStart;  // "已有另一个 ", then the full path
extern const std::string_view kUsersFileEnd;    // ... untouched, rename or move it
extern const std::string_view kRunsFileStart;   // a file this run saved, then the full path
extern const std::string_view kRunsFileEnd;
extern const std::string_view kStartElsewhereEnd;  // after the full path of Open.bat
extern const std::string_view kNotMadeTooLong;     // why a folder was not made, in a few words
extern const std::string_view kNotMadeRefusedName;
extern const std::string_view kNotMadeControlByte;
extern const std::string_view kNotMadeTabInName;
extern const std::string_view kNotMadeParent;
extern const std::string_view kNotMadeFileThere;
extern const std::string_view kNotMadeUnknown;
extern const std::string_view kStoreNoFolder;       // storing into a folder typed as nothing
extern const std::string_view kStoreFolderStart;    // "文件夹 ", then its full path
extern const std::string_view kStoreFolderMissing;  // ... is not there: nothing stored
extern const std::string_view kStoreFolderIsFile;   // ... is a file: nothing stored
extern const std::string_view kNotMadeNetworkPath;  // a folder on a network share or a device
extern const std::string_view kUnheldInPath;     // a path typed with characters CP936 cannot hold
extern const std::string_view kStoreUnheld;      // such a folder to store in: nothing stored
extern const std::string_view kUpdatePageLabel;  // before the update page's address

}  // namespace tolvandrick::text
