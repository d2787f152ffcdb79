#include "shell/command_line.h"

#include "core/texts.h"

namespace tolvandrick {
namespace {

std::string helpText(std::string_view dataDirectory) {
    std::string out;
    for (std::string_view line : text::kHelpHead) out += std::string(line) + "\n";
    out += std::string(text::kHelpDataDirectory) + std::string(dataDirectory) + "\n";
    for (std::string_view line : text::kHelpTail) out += std::string(line) + "\n";
    return out;
}

std::string versionText() {
    return std::string(text::kVersionName) + std::string(text::kBanben) + "\n" +
           std::string(text::kVersionMadeBy) + "\n";
}

// A control byte of an argument would act on the terminal the complaint is shown on.
std::string shown(std::string_view argument) {
    std::string out;
    for (char c : argument) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return out;
}

CommandLineAnswer refused(std::string_view start, std::string_view argument, std::string_view end) {
    CommandLineAnswer answer;
    answer.interactive = false;
    answer.status = kUsageStatus;
    answer.complaint = std::string(start) + shown(argument) + std::string(end) + "\n";
    return answer;
}

CommandLineAnswer answered(std::string output) {
    CommandLineAnswer answer;
    answer.interactive = false;
    answer.output = std::move(output);
    return answer;
}

// "--he" is "--help", as getopt_long takes an unambiguous prefix.
bool abbreviates(std::string_view given, std::string_view option) {
    return given.size() > 2 && option.substr(0, given.size()) == given;
}

}  // namespace

CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments,
                                    std::string_view dataDirectory) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            if (i + 1 < arguments.size()) {
                return refused(text::kExtraArgument, arguments[i + 1], text::kSeeHelp);
            }
            break;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            return refused(text::kExtraArgument, argument, text::kSeeHelp);
        }
        const std::string_view name = argument.substr(0, argument.find('='));
        const bool help = abbreviates(name, "--help");
        const bool version = abbreviates(name, "--version");
        if (!help && !version) return refused(text::kUnknownOption, argument, text::kSeeHelp);
        if (name.size() != argument.size()) {
            return refused(text::kOptionTakesNoValue, help ? "--help" : "--version",
                           text::kOptionTakesNoValueEnd);
        }
        return answered(help ? helpText(dataDirectory) : versionText());
    }
    return {};
}

}  // namespace tolvandrick
