#pragma once
// The decoders of what the user types, for the key parser: UTF-8, or a GB charset
// (terminal_charset.h picks the one of the terminal).

#include <cstddef>
#include <cstdint>
#include <string>

namespace tolvandrick::posix {

// Typed text in the terminal's charset, turned into CP936 one byte at a time.
class TextDecoder {
  public:
    virtual ~TextDecoder() = default;
    // Takes the byte when it belongs to the text (a non-ASCII byte, or any byte while a
    // character is unfinished) and appends the CP936 bytes of every character it completes; a
    // character CP936 cannot hold appends kUnheld in their place, and bytes that form no
    // character vanish. Returns false for a byte the caller must handle itself.
    virtual bool push(std::uint8_t byte, std::string& cp936) = 0;
    // No CP936 character holds this byte, nor does typed text.
    static constexpr char kUnheld = '\0';
    virtual bool midCharacter() const = 0;
};

// UTF-8, the charset of nearly every terminal.
class Utf8Decoder : public TextDecoder {
  public:
    bool push(std::uint8_t byte, std::string& cp936) override;
    bool midCharacter() const override { return !pending_.empty(); }

  private:
    std::string pending_;
    std::size_t expected_ = 0;
};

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

}  // namespace tolvandrick::posix
