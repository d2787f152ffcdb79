#pragma once
// What the program says outside its screens, on its standard output and error, speaks the
// user's language: English, or Chinese where the user reads Chinese (hostLanguage). Each message
// is written once in both, side by side (core/stream_texts.h), and a run says everything in one
// of them, so a refusal and the help never speak two languages to one user.

#include <string>
#include <string_view>

namespace tolvandrick {

// The language of what the program says outside its screens (the command line's answers and
// every refusal on the standard streams); its screens are Chinese whatever it is.
enum class Language { kEnglish, kChinese };

// One message in both languages: English in ASCII, Chinese in CP936 as every text of the
// program. "{}" in either stands for the detail given where it is said (a name, a path).
struct Bilingual {
    std::string_view english;
    std::string_view chinese;
};

// The language of the whole run: main sets it from hostLanguage() before anything is said.
// English until then, as in the tests.
void setRunLanguage(Language language);
Language runLanguage();

// The message in language, its first "{}" replaced by detail.
std::string inLanguage(const Bilingual& message, Language language, std::string_view detail = {});

// An error line as GNU programs write one, "tolvandrick: " and the message, then a line end:
// every refusal on the standard streams, in the run's language or the one given.
std::string errorLine(const Bilingual& message, std::string_view detail = {});
std::string errorLine(const Bilingual& message, Language language, std::string_view detail);

}  // namespace tolvandrick
