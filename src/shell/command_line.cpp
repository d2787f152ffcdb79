/*
 * Turns an argument list into a CommandLineAnswer through one of two readers, picked by the
 * setting's rules. Both look long names up with longOption and build their replies with answered;
 * only the GNU reader can refuse. Nothing is printed and no state is kept here: texts and status
 * go back in the answer, and a default-constructed one tells the caller to run the interactive
 * program.
 */
#include "shell/command_line.h"

#include <optional>

#include "core/cp936.h"
#include "core/stream_texts.h"
#include "core/texts.h"

namespace tolvandrick {
namespace {

enum class Asked { kHelp, kVersion };

std::string helpText(const CommandLineSetting& setting) {
    const bool gnu = setting.rules == CommandLineRules::kGnu;
    return inLanguage(gnu ? text::kHelpUsageGnu : text::kHelpUsageWindows, setting.language) +
           inLanguage(text::kHelpBody, setting.language, setting.dataDirectory) +
           inLanguage(gnu ? text::kHelpOptionsGnu : text::kHelpOptionsWindows, setting.language);
}

// versionLine ends without a line break, so one is added here before the product text.
std::string versionText(Language language) {
    return versionLine() + "\n" + inLanguage(text::kVersionProduct, language) +
           inLanguage(text::kVersionCopyright, language) +
           inLanguage(text::kVersionLicence, language);
}

// The status keeps its default of 0, so a question that was answered counts as success.
CommandLineAnswer answered(Asked asked, const CommandLineSetting& setting) {
    CommandLineAnswer answer;
    answer.interactive = false;
    answer.output = asked == Asked::kHelp ? helpText(setting) : versionText(setting.language);
    return answer;
}

// A control byte of an argument would act on the terminal the complaint is shown on.
std::string shown(std::string_view argument) {
    std::string out;
    // Without the cast, a CP936 byte such as 0xC4 would be negative where char is signed, fall
    // below 0x20 and turn into '?'.
    for (char c : argument) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return out;
}

CommandLineAnswer refused(const Bilingual& fault, std::string_view detail, Language language) {
    CommandLineAnswer answer;
    answer.interactive = false;
    answer.status = kUsageStatus;
    answer.complaint =
        errorLine(fault, language, shown(detail)) + inLanguage(text::kTryHelp, language) + "\n";
    return answer;
}

// "--he" is "--help", as getopt_long takes an unambiguous prefix.
bool abbreviates(std::string_view given, std::string_view option) {
    // The length test keeps a bare "--" from matching every option; "--h" is the shortest that
    // passes. A longer word such as "--helpx" fails, since substr stops at the option's end.
    return given.size() > 2 && option.substr(0, given.size()) == given;
}

std::optional<Asked> longOption(std::string_view name) {
    if (abbreviates(name, "--help")) return Asked::kHelp;
    if (abbreviates(name, "--version")) return Asked::kVersion;
    return std::nullopt;
}

CommandLineAnswer answerGnu(const std::vector<std::string>& arguments,
                            const CommandLineSetting& setting) {
    const Language language = setting.language;
    // Kept rather than refused at once, because a later option decides: "file --help" still gives
    // the help, and "file -x" complains about x, not about file.
    std::optional<std::string_view> firstOperand;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            // Whatever follows "--" is an operand, so the next argument is enough, unless an
            // earlier operand is already held.
            if (!firstOperand && i + 1 < arguments.size()) firstOperand = arguments[i + 1];
            break;
        }
        // An empty argument and a lone "-" are operands; the size test also makes reading
        // argument[1] below valid.
        if (argument.size() < 2 || argument[0] != '-') {
            if (!firstOperand) firstOperand = argument;
            continue;
        }
        if (argument[1] != '-') {
            // The first letter, as getopt names it; a Chinese one whole.
            return refused(text::kInvalidOption,
                           argument.substr(1, cp936::characterLength(argument, 1)), language);
        }
        // With no '=', find gives npos and the name is the whole argument. "--help=x" gives
        // "--help", and the differing sizes below then reveal the value, even an empty one as in
        // "--help=".
        const std::string_view name = argument.substr(0, argument.find('='));
        const std::optional<Asked> asked = longOption(name);
        if (!asked) return refused(text::kUnrecognizedOption, argument, language);
        if (name.size() != argument.size()) {
            return refused(text::kOptionTakesNoValue,
                           *asked == Asked::kHelp ? "--help" : "--version", language);
        }
        return answered(*asked, setting);
    }
    if (firstOperand) return refused(text::kExtraOperand, *firstOperand, language);
    return {};
}

CommandLineAnswer answerWindows(const std::vector<std::string>& arguments,
                                const CommandLineSetting& setting) {
    for (const std::string& argument : arguments) {
        if (argument == "/?" || argument == "-?" || argument == "-h") {
            return answered(Asked::kHelp, setting);
        }
        // An argument with '=' is passed over, so "--help=x" starts the program here, where the
        // GNU reader refuses it.
        if (argument.rfind("--", 0) != 0 || argument.find('=') != std::string::npos) continue;
        if (const std::optional<Asked> asked = longOption(argument)) {
            return answered(*asked, setting);
        }
    }
    return {};
}

}  // namespace

std::string versionLine() {
    const std::string_view banben = text::kBanben;
    // A text without a space is kept whole, as find then gives npos.
    return "tolvandrick " + std::string(banben.substr(0, banben.find(' ')));
}

CommandLineAnswer answerCommandLine(const std::vector<std::string>& arguments,
                                    const CommandLineSetting& setting) {
    return setting.rules == CommandLineRules::kGnu ? answerGnu(arguments, setting)
                                                   : answerWindows(arguments, setting);
}

}  // namespace tolvandrick
