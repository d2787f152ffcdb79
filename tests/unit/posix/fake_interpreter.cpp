// Stands in for the stand-in interpreter in the child start tests: records what it was given
// and where it ran into interpreter.log, then deletes the batch file as its last line would.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

int main(int argc, char** argv) {
    std::ofstream log("interpreter.log");
    log << "arguments " << argc - 1 << "\n";
    if (argc > 1) log << "batch " << argv[1] << "\n";
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) log << "cwd " << cwd << "\n";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        const std::string blockedLine = "SigBlk:\t";
        if (line.rfind(blockedLine, 0) == 0)
            log << "blocked " << line.substr(blockedLine.size()) << "\n";
        const std::string cpusLine = "Cpus_allowed_list:\t";
        if (line.rfind(cpusLine, 0) == 0) log << "born-on " << line.substr(cpusLine.size()) << "\n";
    }
    std::string charsets;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("TOLVANDRICK_CHARSET=", 0) == 0)
            charsets += *entry + std::string(";");
    }
    if (!charsets.empty()) log << "env " << charsets << "\n";
    if (const char* cpus = std::getenv("TOLVANDRICK_CPUS")) log << "cpus " << cpus << "\n";
    if (const char* name = std::getenv("TOLVANDRICK_NEW_NAME")) log << "new-name " << name << "\n";
    if (argc > 1) std::remove(argv[1]);
    return 3;
}
