// What the program asks of its host before it starts: how its command line is read, the user's
// language, whether the interpreter can run in the working folder.

#include <cstdlib>

#include "platform/posix/locale_charset.h"
#include "platform/posix/locale_language.h"
#include "platform/start_up.h"

namespace tolvandrick {
namespace {

std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

Language hostLanguage() {
    const posix::LocaleNames names{variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"),
                                   variable("LANGUAGE")};
    return posix::languageOfLocale(names, posix::userCharsetKind());
}

ProgramEnding hostProgramEnding() {
    return ProgramEnding::kKill;
}

CommandLineRules hostCommandLineRules() {
    return CommandLineRules::kGnu;
}

// The stand-in runs wherever the program does.
bool hostInterpreterTakesWorkingFolder() {
    return true;
}

// A POSIX system keeps its own folders from its users by their permissions.
bool hostWorkingFolderIsTheSystems() {
    return false;
}

}  // namespace tolvandrick
