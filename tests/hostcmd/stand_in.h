#pragma once
// The stand-in interpreter run as the program runs it: a batch file in a working folder, on a
// drive whose root is a fresh temporary folder, with HOME inside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "support/readable.h"
#include "support/temporary_folder.h"

namespace tolvandrick::testing {

class StandIn : public ::testing::Test {
  protected:
    void SetUp() override;

    struct Result {
        int status = -1;
        Cp936 out;  // CP936, as the interpreter writes into a pipe or file
        Cp936 err;
    };

    // Lines of a batch file (CP936), each ended with CR LF.
    static std::string batch(std::initializer_list<std::string_view> lines);
    // Writes the batch file into the working folder and runs it there.
    Result run(std::string_view batchBytes, const std::string& name = "Open.bat");

    // Names relative to the working folder, spelled in CP936 (the disk holds UTF-8).
    std::filesystem::path at(std::string_view cp936) const;
    bool exists(std::string_view cp936) const;
    bool isFolder(std::string_view cp936) const;
    Cp936 read(std::string_view cp936) const;
    void write(std::string_view cp936, std::string_view bytes) const;

    std::filesystem::path root;                      // the drive root
    std::filesystem::path work;                      // C:\work, where the batch file runs
    std::filesystem::path home;                      // C:\home
    std::map<std::string, std::string> environment;  // what the interpreter is given
    // Standard output and error on one pseudo-terminal (raw, so no CR is added), read into out.
    bool onTerminal = false;
    unsigned short terminalRows = 22;  // the pseudo-terminal's size
    unsigned short terminalColumns = 80;

  private:
    TemporaryFolder folder_{"cmd"};
};

}  // namespace tolvandrick::testing
