#pragma once
// The terminal's charset and the conversions between it and the program's CP936, all through
// the program's own tables: no charset library is loaded at run time.

#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/key_parser.h"
#include "platform/posix/locale_charset.h"

namespace tolvandrick::posix {

// The charset the user's locale gives the terminal. The plain C locale, which names ASCII,
// is taken as UTF-8: that is what the terminals behind it speak.
std::string terminalCharset(const std::string& localeCharset);
bool isUtf8(std::string_view charset);
// UTF-8 or a GB charset: the charsets the program's texts can be shown in.
bool canShowTexts(std::string_view terminalCharset);

// Typed text in a GB charset: GBK's pairs are CP936's as they stand, and GB18030's four-byte
// characters, which CP936 lacks, go whole. Bytes below 128 belong to the text only inside a
// character, as the trail bytes of GBK do.
class GbDecoder : public TextDecoder {
  public:
    explicit GbDecoder(bool fourByteCharacters) : fourByteCharacters_(fourByteCharacters) {}
    bool push(std::uint8_t byte, std::string& cp936) override;
    bool midCharacter() const override { return !pending_.empty(); }

  private:
    bool fourByteCharacters_;  // GB18030
    std::string pending_;
};

// The decoder for a terminal that can show the texts; UTF-8's for any other.
std::unique_ptr<TextDecoder> decoderFor(const std::string& charset);

}  // namespace tolvandrick::posix
