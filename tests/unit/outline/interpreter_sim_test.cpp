// The interpreter the flow tests play is held to the stand-in: the batch lines the flows write,
// each run by both on a drive of its own set up alike, leave the same folders and files (a
// listing compared by the entries the listing check reads in it).

#include "interpreter_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/working_files.h"
#include "hostcmd/stand_in.h"
#include "outline/listing.h"

namespace tolvandrick::testing {
namespace {

namespace fs = std::filesystem;

// The entries a listing names, "<DIR> name" for a folder, without "." and "..": the stand-in
// and the simulation each write the layout of their own.
std::string listedEntries(const fs::path& listing) {
    std::vector<std::string> names;
    const std::string bytes = readBytes(listing);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto entry = listing::parseEntry(line);
        if (!entry) continue;
        const std::string name = line.substr(entry->nameStart - 1);
        if (name == "." || name == ".." || ascii::lowercased(name) == "case.bat") continue;
        names.push_back((entry->folder ? "<DIR> " : "") + name);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& name : names) all += name + "\n";
    return all;
}

// Every folder and file below the drive root: a folder as "/", a file by its bytes, a listing
// by its entries. The batch file the stand-in ran is not part of it.
std::map<std::string, std::string> driveState(const fs::path& root) {
    std::map<std::string, std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        const std::string leaf = ascii::lowercased(entry.path().filename().string());
        if (leaf == "case.bat") continue;
        if (entry.is_directory()) {
            state[name] = "/";
        } else if (leaf == "path.txt") {
            state[name] = "listing:\n" + listedEntries(entry.path());
        } else {
            state[name] = readBytes(entry.path());
        }
    }
    return state;
}

std::string shown(const std::map<std::string, std::string>& state) {
    std::string text;
    for (const auto& [name, content] : state) text += name + " = " + content + "\n";
    return text;
}

class InterpreterSimAgainstStandIn : public StandIn {
  protected:
    // The same drive for the simulation: a root with "work" and "home" in it.
    void SetUp() override {
        StandIn::SetUp();
        simRoot_ = simFolder_.path();
        fs::create_directories(simRoot_ / "work");
        fs::create_directories(simRoot_ / "home");
    }

    // Sets up both drives with setUp (given the root), runs the lines on each, and compares.
    void expectAlike(const std::string& label, const std::vector<std::string>& lines,
                     const std::function<void(const fs::path&)>& setUp = nullptr) {
        SCOPED_TRACE(label);
        for (const fs::path& drive : {root, simRoot_}) {
            for (const char* place : {"work", "home"}) {
                fs::remove_all(drive / place);
                fs::create_directories(drive / place);
            }
            for (const auto& entry : fs::directory_iterator(drive)) {
                const std::string name = entry.path().filename().string();
                if (name != "work" && name != "home") fs::remove_all(entry.path());
            }
            if (setUp) setUp(drive);
        }
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        run(bytes, "Case.bat");

        InterpreterSim sim(simRoot_ / "home", simRoot_);
        const fs::path before = fs::current_path();
        fs::current_path(simRoot_ / "work");
        setenv("TOLVANDRICK_DRIVE_ROOT", simRoot_.c_str(), 1);  // as the flow tests set it
        ChildRun child;
        child.batchLines.assign(lines.begin(), lines.end());
        sim.run(child);
        unsetenv("TOLVANDRICK_DRIVE_ROOT");
        fs::current_path(before);

        const auto standIn = driveState(root);
        const auto simulated = driveState(simRoot_);
        EXPECT_EQ(simulated, standIn) << "the simulation:\n"
                                      << shown(simulated) << "the stand-in:\n"
                                      << shown(standIn);
    }

  private:
    TemporaryFolder simFolder_{"sim"};
    fs::path simRoot_;
};

TEST_F(InterpreterSimAgainstStandIn, MakesTheFoldersOfABuild) {
    expectAlike("a plain outline",
                {"md \"Root\"", "md \"Root\\A\"", "md \"Root\\A\\A1\"", "md \"Other\""});
    expectAlike("at the root of the drive", {"md \"\\Top\"", "md \"\\Top\\Sub\""});
    expectAlike("quotes, percent signs, operators and blanks",
                {"md \"say hi\"", "md \"100%%\"", "md \"R&D^x\"", "md \" Root \""});
    expectAlike("CP936 names whose second byte is 5C", {"md \"錦\"", "md \"錦\\運\"", "md \"誠\""});
    expectAlike("names Windows refuses or changes",
                {"md \"CON\"", "md \"问答?\"", "md \"a.\"", "md \"b \"", "md \"lpt1.txt\""});
    expectAlike("a file of that name there", {"md \"Open.bat\"", "md \"notes\""},
                [](const fs::path& drive) { writeBytes(drive / "work" / "notes", "mine"); });
    expectAlike("letter case", {"md \"Root\"", "md \"ROOT\\a\"", "md \"root\\A\\x\""});
    expectAlike("a missing parent made with it", {"md \"x\\y\\z\""});
}

TEST_F(InterpreterSimAgainstStandIn, StoresAndDeletesTheCodeFile) {
    auto codeFile = [](const fs::path& drive) {
        writeBytes(drive / "work" / "Codes.Txt", "Root\r\n\tA\r\n");
    };
    expectAlike("into the data directory",
                {"md \"%userprofile%\\Application Data\\Vantoq\"",
                 "md \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\"",
                 "copy Codes.Txt \"%userprofile%\\Application Data\\Vantoq\\Tolvandrick\""},
                codeFile);
    expectAlike("into a folder typed", {"copy Codes.Txt \"C:\\My Docs\""},
                [&](const fs::path& drive) {
                    codeFile(drive);
                    fs::create_directories(drive / "My Docs");
                });
    expectAlike("into a folder of a percent sign", {"copy Codes.Txt \"C:\\100%%\""},
                [&](const fs::path& drive) {
                    codeFile(drive);
                    fs::create_directories(drive / "100%");
                });
    expectAlike("onto itself", {"copy Codes.Txt \"C:\\work\""}, codeFile);
    expectAlike("into a folder that is not there", {"copy Codes.Txt \"C:\\nowhere\\deep\""},
                codeFile);
    expectAlike("deleted, in another letter case", {"del codes.txt"}, codeFile);
    expectAlike("deleted when it is a folder", {"del Codes.Txt"}, [](const fs::path& drive) {
        fs::create_directories(drive / "work" / "Codes.Txt");
    });
}

TEST_F(InterpreterSimAgainstStandIn, CopiesTheCodeFileInAndListsIt) {
    auto outline = [](const fs::path& drive) {
        fs::create_directories(drive / "outlines" / "My Files");
        writeBytes(drive / "outlines" / "tree.txt", "Root\r\n");
        writeBytes(drive / "outlines" / "My Files" / "Codes.Txt", "Mine\r\n");
        writeBytes(drive / "outlines" / "幸運.txt", "Luck\r\n");
    };
    expectAlike("quoted", {"copy \"C:\\outlines\\My Files\\Codes.Txt\"", "del \"Codes.Txt\""},
                outline);
    expectAlike("bare", {"copy C:\\outlines\\tree.txt"}, outline);
    expectAlike("relative", {"copy ..\\outlines\\TREE.TXT"}, outline);
    expectAlike("a CP936 name", {"copy C:\\outlines\\幸運.txt"}, outline);
    expectAlike("a file that is not there", {"copy C:\\outlines\\none.txt"}, outline);
    expectAlike("listed", {"copy C:\\outlines\\tree.txt", "Dir >Path.Txt"}, outline);
    expectAlike("listed, with a folder", {"md \"sub\"", "Dir >Path.Txt"});
    expectAlike("the listing deleted", {"Dir >Path.Txt", "del Path.Txt"});
}

TEST_F(InterpreterSimAgainstStandIn, ListsTheDataDirectoryThroughFixit) {
    auto stored = [](const fs::path& drive) {
        const fs::path data = drive / "home" / "Application Data" / "Vantoq" / "Tolvandrick";
        fs::create_directories(data);
        writeBytes(data / "Codes.Txt", "Root\r\n");
    };
    std::vector<std::string> fixit;
    for (std::string_view line : working::fixitLines()) fixit.emplace_back(line);
    expectAlike("Fixit's lines", fixit, stored);
    expectAlike("its listing copied here",
                {"copy \"%userprofile%\\application data\\Vantoq\\Tolvandrick\\Path.Txt\""},
                [&](const fs::path& drive) {
                    stored(drive);
                    writeBytes(
                        drive / "home" / "Application Data" / "Vantoq" / "Tolvandrick" / "path.txt",
                        "a listing\r\n");
                });
}

}  // namespace
}  // namespace tolvandrick::testing
