#pragma once
// The terminal's charset and the conversions between it and the program's CP936.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/key_parser.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::posix {

// The charset the user's locale gives the terminal. The plain C locale, which names ASCII,
// is taken as UTF-8: that is what the terminals behind it speak.
std::string terminalCharset(const std::string& localeCharset);
bool isUtf8(std::string_view charset);

// One iconv conversion, kept open for the life of the terminal.
class Conversion {
  public:
    Conversion(const std::string& to, const std::string& from);
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    enum class Outcome { kDone, kUnfinished, kInvalid };

    bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Nothing when the text does not convert whole.
    std::optional<std::string> convert(std::string_view text);
    // Appends the converted text when it converts whole; kUnfinished when it ends halfway
    // through a character.
    Outcome convertInto(std::string_view text, std::string& out);

  private:
    iconv_t cd_;
};

// Typed text in a charset other than UTF-8. Bytes below 128 belong to the text only inside a
// character, as the trail bytes of GBK do.
class IconvDecoder : public TextDecoder {
  public:
    explicit IconvDecoder(const std::string& charset)
        : toCp936_("CP936", charset), check_("UTF-8", charset) {}
    bool push(std::uint8_t byte, std::string& cp936) override;
    bool midCharacter() const override { return !pending_.empty(); }

  private:
    Conversion toCp936_;
    Conversion check_;  // tells a character CP936 lacks from bytes that form none
    std::string pending_;
};

std::unique_ptr<TextDecoder> decoderFor(const std::string& charset);

}  // namespace tolvandrick::posix
