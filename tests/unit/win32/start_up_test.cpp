// What the Windows build decides before it starts: the language it speaks on its standard
// streams, and whether the command interpreter can run in the working folder.

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/user_language.h"
#include "platform/win32/working_folder.h"

namespace tolvandrick::win32 {
namespace {

TEST(WindowsStartUp, ChineseForAChineseDisplayLanguageWhoseCodePageHoldsTheTexts) {
    struct Case {
        std::uint16_t uiLanguage;  // a LANGID
        std::uint32_t ansiCodePage;
        Language language;
    };
    const Case cases[] = {
        {0x0804, 936, Language::kChinese},    // zh-CN
        {0x1004, 936, Language::kChinese},    // zh-SG
        {0x0804, 54936, Language::kChinese},  // GB18030
        {0x0804, 65001, Language::kChinese},  // the system's "UTF-8 for every program"
        {0x0404, 950, Language::kEnglish},    // zh-TW: Big5 lacks most of the texts
        {0x0C04, 950, Language::kEnglish},    // zh-HK
        {0x0404, 65001, Language::kChinese}, {0x0409, 1252, Language::kEnglish},  // en-US
        {0x0409, 936, Language::kEnglish},  // an English system set to run Chinese programs
        {0x0411, 932, Language::kEnglish},  // ja-JP
        {0x0000, 936, Language::kEnglish},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(languageOfUser(c.uiLanguage, c.ansiCodePage), c.language)
            << std::hex << c.uiLanguage << std::dec << " " << c.ansiCodePage;
    }
}

TEST(WindowsStartUp, TheInterpreterRunsOnlyInAFolderOnADriveLetter) {
    struct Case {
        std::wstring folder;  // as GetCurrentDirectoryW gives it
        bool taken;
    };
    const Case cases[] = {
        {L"C:\\", true},
        {L"D:\\工作\\树", true},
        {L"z:\\home\\user", true},
        {L"\\\\server\\share\\folder", false},  // a double-click on a network share
        {L"\\\\server\\share", false},
        {L"\\\\wsl$\\Debian\\home\\user", false},
        {L"\\\\localhost\\C$\\Users", false},
        {L"//server/share/folder", false},
        {L"\\\\?\\UNC\\server\\share\\folder", false},
        {L"\\\\?\\Volume{6f3a4c1e-0000-0000-0000-100000000000}\\folder", false},
        {L"\\\\?\\C:\\long\\folder", true},
        {L"\\\\.\\D:\\folder", true},
        {L"", true},  // could not be asked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(interpreterTakesFolder(c.folder), c.taken)
            << std::string(c.folder.begin(), c.folder.end());
    }
}

// The Windows folder and every folder below it, whatever the letter case and spelling of the
// path; a folder that only begins with the same letters is another one.
TEST(WindowsStartUp, TheWindowsFolderAndTheFoldersBelowItAreTheSystems) {
    struct Case {
        std::wstring folder;
        std::wstring windows;
        bool inside;
    };
    const Case cases[] = {
        {L"C:\\Windows", L"C:\\Windows", true},
        {L"C:\\windows", L"C:\\WINDOWS", true},
        {L"C:\\Windows\\System32", L"C:\\Windows", true},
        {L"c:\\windows\\system32\\drivers\\etc", L"C:\\Windows", true},
        {L"C:\\Windows\\", L"C:\\Windows", true},
        {L"\\\\?\\C:\\Windows\\Temp", L"C:\\Windows", true},
        {L"C:/Windows/System32", L"C:\\Windows", true},
        {L"C:\\Windows\\System32", L"C:\\Windows\\", true},
        {L"D:\\WINNT\\System32", L"D:\\WINNT", true},
        {L"C:\\WindowsApps", L"C:\\Windows", false},
        {L"C:\\Windows.old\\x", L"C:\\Windows", false},
        {L"C:\\Users\\me\\Windows", L"C:\\Windows", false},
        {L"D:\\Windows", L"C:\\Windows", false},
        {L"C:\\", L"C:\\Windows", false},
        {L"C:\\Users\\me", L"", false},  // not known
        {L"", L"C:\\Windows", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insideWindowsFolder(c.folder, c.windows), c.inside)
            << std::string(c.folder.begin(), c.folder.end()) << " in "
            << std::string(c.windows.begin(), c.windows.end());
    }
}

}  // namespace
}  // namespace tolvandrick::win32
