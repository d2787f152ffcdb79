// The Windows program as a user downloads it: what Explorer's properties show of it, the
// manifest Windows starts it by, its icon, and no debug information or time stamp in it. Read
// out of the cross-built executable, which the test run builds before this test.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/texts.h"
#include "core/utf8.h"
#include "pe_image.h"
#include "platform/charset.h"

namespace tolvandrick {
namespace {

constexpr std::uint32_t kIcon = 3, kIconGroup = 14, kVersion = 16, kManifest = 24;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WindowsRelease : public ::testing::Test {
  protected:
    void SetUp() override {
        if (image_) return;
        try {
            image_ = pe::readImage(fileBytes(TOLVANDRICK_WINDOWS_EXE));
        } catch (const std::exception& e) {
            FAIL() << e.what() << " (the Windows build: cmake --preset windows && cmake --build "
                   << "--preset windows)";
        }
    }
    static std::optional<pe::Image> image_;
};
std::optional<pe::Image> WindowsRelease::image_;

std::string utf8Of(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) utf8::append(out, c);  // the texts here hold no surrogates
    return out;
}

std::string utf8Of(std::string_view cp936) {
    return cp936ToUtf8(cp936).value();
}

// The words after a prefix and before a suffix of one of the program's own texts.
std::string between(std::string_view text, std::string_view before, std::string_view after) {
    const std::size_t from = text.find(before) + before.size();
    const std::size_t to = after.empty() ? text.size() : text.rfind(after);
    return utf8Of(text.substr(from, to - from));
}

TEST_F(WindowsRelease, VersionInformationIsTheProgramsOwnInChinese) {
    const pe::Resource& resource = image_->resource(kVersion, 1);
    EXPECT_EQ(resource.language, 0x0804u);
    const pe::VersionBlock root = pe::readVersion(resource.bytes);
    ASSERT_EQ(root.key, u"VS_VERSION_INFO");
    // VS_FIXEDFILEINFO: its signature, then the file and the product version, 1.0.1.0 each.
    const std::string& fixed = root.value;
    ASSERT_EQ(fixed.size(), 52u);
    EXPECT_EQ(fixed.substr(0, 4), "\xBD\x04\xEF\xFE");
    EXPECT_EQ(fixed.substr(8, 16), std::string("\x00\x00\x01\x00\x00\x00\x01\x00"
                                               "\x00\x00\x01\x00\x00\x00\x01\x00",
                                               16));

    const pe::VersionBlock& strings = root.child(u"StringFileInfo").child(u"080404B0");
    auto value = [&](std::u16string_view key) { return utf8Of(strings.child(key).textValue()); };
    // Each from a text the program shows: the main menu's welcome, the window title, the
    // farewell's maker and the version.
    EXPECT_EQ(value(u"ProductName"), between(text::kMainMenu[0], "欢迎使用", "软件"));
    EXPECT_EQ(value(u"FileDescription"), between(text::kTitleCommand, "title ", " V"));
    EXPECT_EQ(value(u"CompanyName"), between(text::kMadeBy, "软件来自：", ""));
    EXPECT_EQ(value(u"ProductVersion"), utf8Of(text::kBanben));
    EXPECT_EQ(value(u"FileVersion"), "1.0.1.0");
    EXPECT_EQ(value(u"OriginalFilename"), "tolvandrick.exe");
    EXPECT_EQ(value(u"ProductVersion"), u8"1.0.1.0 二周年特别版");
    // The licence of the repository's LICENSE, its year and its holder, the maker.
    const std::string license = fileBytes(TOLVANDRICK_LICENSE);
    ASSERT_EQ(license.rfind("MIT License\n", 0), 0u);
    const std::string year = license.substr(license.find("Copyright (c) ") + 14, 4);
    // Built apart: the check's own text of its arguments is CP936, which lacks the sign.
    const std::string copyright = u8"版权所有 © " + year + " " +
                                  between(text::kMadeBy, "软件来自：", "") +
                                  u8"及 Tolvandrick 开发者；MIT 许可证";
    EXPECT_EQ(value(u"LegalCopyright"), copyright);

    const std::string translation = root.child(u"VarFileInfo").child(u"Translation").value;
    EXPECT_EQ(translation, std::string("\x04\x08\xB0\x04", 4));  // 0x0804, code page 1200
}

TEST_F(WindowsRelease, ManifestAsksNoElevationNamesEveryWindowsAndLeavesTheCodePage) {
    const std::string manifest = image_->resource(kManifest, 1).bytes;
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
              std::string::npos);
    EXPECT_NE(manifest.find(R"(version="1.0.1.0")"), std::string::npos);
    for (const char* windows : {
             "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
         }) {
        EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + windows + "\"/>"),
                  std::string::npos)
            << windows;
    }
    // The program's texts are CP936 and converted as they are written: a process code page
    // of its own would change nothing for them and much for the interpreter it starts.
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

// The images of the icon are those of the icon file in the repository: bitmaps at 16, 32 and 48
// pixels, and at 256 pixels a PNG image, as Windows takes that size, which Explorer's large
// views show unscaled.
TEST_F(WindowsRelease, IconIsOursAtEverySize) {
    const std::string group = image_->resource(kIconGroup, 1).bytes;
    const std::string icon = fileBytes(TOLVANDRICK_ICON);
    ASSERT_GE(group.size(), 6u);
    const std::size_t count = static_cast<std::uint8_t>(group[4]);
    ASSERT_EQ(count, 4u);
    ASSERT_EQ(group.size(), 6 + 14 * count);
    auto le = [](std::string_view bytes, std::size_t at, std::size_t width) {
        std::size_t value = 0;
        for (std::size_t b = width; b-- > 0;) {
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + b]);
        }
        return value;
    };
    auto be32 = [](std::string_view bytes, std::size_t at) {
        std::size_t value = 0;
        for (std::size_t b = 0; b < 4; ++b) {
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + b]);
        }
        return value;
    };
    std::set<int> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string entry = group.substr(6 + 14 * i, 14);
        const int width = static_cast<std::uint8_t>(entry[0]);
        const int side = width == 0 ? 256 : width;
        sizes.insert(side);
        EXPECT_EQ(static_cast<std::uint8_t>(entry[1]), static_cast<std::uint8_t>(entry[0]));
        EXPECT_EQ(le(entry, 6, 2), 32u) << "bits per pixel";
        const auto id = static_cast<std::uint32_t>(le(entry, 12, 2));
        // The icon file's own directory entry i: its size in bytes at 8, its offset at 12.
        const std::string own = icon.substr(6 + 16 * i, 16);
        const std::string& bytes = image_->resource(kIcon, id).bytes;
        EXPECT_EQ(bytes, icon.substr(le(own, 12, 4), le(own, 8, 4))) << side;
        if (side == 256) {
            // The PNG signature, then the header chunk: 256 x 256, 8 bits a channel, RGBA.
            ASSERT_GE(bytes.size(), 33u);
            EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
            EXPECT_EQ(bytes.substr(12, 4), "IHDR");
            EXPECT_EQ(be32(bytes, 16), 256u);
            EXPECT_EQ(be32(bytes, 20), 256u);
            EXPECT_EQ(bytes.substr(24, 2), std::string("\x08\x06", 2));
        } else {
            // A bitmap's header: its width, and twice its height (the colours and the mask).
            ASSERT_GE(bytes.size(), 40u);
            EXPECT_EQ(le(bytes, 0, 4), 40u);
            EXPECT_EQ(le(bytes, 4, 4), static_cast<std::size_t>(side));
            EXPECT_EQ(le(bytes, 8, 4), static_cast<std::size_t>(2 * side));
        }
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 256}));
}

// The program starts no thread and touches no other process: a virus scanner reads the functions
// that suspend a thread, rewrite its registers or write into another process, beside the start
// of freshly written batch files, as an injector's. It needs no DLL but the system's.
TEST_F(WindowsRelease, ImportsNothingThatControlsAThreadOrAnotherProcess) {
    std::set<std::string> libraries;
    std::set<std::string> functions;
    for (const pe::Import& import : image_->imports) {
        libraries.insert(import.library);
        functions.insert(import.function);
    }
    EXPECT_EQ(libraries, (std::set<std::string>{"KERNEL32.dll", "msvcrt.dll"}));
    for (const char* needed : {"CreateProcessA", "WaitForSingleObject", "WriteConsoleW"}) {
        EXPECT_EQ(functions.count(needed), 1u) << needed << " (the program's own calls)";
    }
    for (const char* control :
         {"SuspendThread", "ResumeThread", "GetThreadContext", "SetThreadContext",
          "Wow64GetThreadContext", "Wow64SetThreadContext", "CreateThread", "CreateRemoteThread",
          "CreateRemoteThreadEx", "QueueUserAPC", "OpenThread", "OpenProcess", "ReadProcessMemory",
          "WriteProcessMemory", "VirtualAllocEx", "VirtualProtectEx", "_beginthread",
          "_beginthreadex"}) {
        EXPECT_EQ(functions.count(control), 0u) << control << " is imported";
    }
}

// Aware of the terminal server, so that Windows gives a session of Remote Desktop its own
// Windows folder and INI files and no compatibility shims; placed anywhere in memory, its data
// never run.
TEST_F(WindowsRelease, MarkedTerminalServerAwareRelocatableAndNotExecutingData) {
    constexpr std::uint16_t kTerminalServerAware = 0x8000;
    constexpr std::uint16_t kDynamicBase = 0x0040;
    constexpr std::uint16_t kNxCompatible = 0x0100;
    EXPECT_EQ(image_->dllCharacteristics & kTerminalServerAware, kTerminalServerAware);
    EXPECT_EQ(image_->dllCharacteristics & kDynamicBase, kDynamicBase);
    EXPECT_EQ(image_->dllCharacteristics & kNxCompatible, kNxCompatible);
}

TEST_F(WindowsRelease, StrippedAndWithoutATimeStamp) {
    EXPECT_EQ(image_->timeDateStamp, 0u);
    EXPECT_EQ(image_->symbolTable, 0u);
    EXPECT_EQ(image_->symbolCount, 0u);
    for (const std::string& section : image_->sections) {
        EXPECT_NE(section.rfind(".debug", 0), 0u) << section;
        EXPECT_NE(section.rfind('/', 0), 0u) << section << " (a long name: debug information)";
    }
}

}  // namespace
}  // namespace tolvandrick
