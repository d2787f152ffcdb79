#pragma once
// Terminal key input turned into the console's key events. No I/O: the terminal hands in the
// bytes it read and the time they came, and asks how long it may wait before the parser must
// hear about the silence (a lone ESC is the Esc key only once nothing follows it).
//
// A bracketed paste (ESC [ 200 ~ ... ESC [ 201 ~, sent by terminals once the program asks for
// it) gives its text as pasted characters, a line end as a pasted CR, and an end-of-paste
// event; its control bytes and escape sequences are no text and go.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/text_decoder.h"
#include "platform/terminal.h"

namespace tolvandrick::posix {

class KeyParser {
  public:
    // Silence after an ESC, or inside a sequence, that settles it.
    static constexpr std::int64_t kSettleMs = 50;
    // Silence that ends a paste whose end mark never comes: otherwise every key from then on
    // would count as pasted. A terminal sends a paste at once; this leaves a slow link time.
    static constexpr std::int64_t kPasteSilenceMs = 2000;

    explicit KeyParser(std::unique_ptr<TextDecoder> decoder);

    // Bytes read at nowMs (any steady clock in milliseconds).
    void feed(std::string_view bytes, std::int64_t nowMs);
    // Nothing came until nowMs.
    void idle(std::int64_t nowMs);
    // How long the caller may wait for more bytes before calling idle; nothing: for ever.
    std::optional<std::int64_t> waitLimit(std::int64_t nowMs) const;

    std::optional<KeyEvent> next();

  private:
    enum class State { kText, kEscape, kCsi, kLinuxFunction, kSs3, kPaste };

    void take(std::uint8_t byte);
    void takeText(std::uint8_t byte);
    void takeAfterEscape(std::uint8_t byte);
    void takeCsi(std::uint8_t byte);
    void takeLinuxFunction(std::uint8_t byte);
    void takeSs3(std::uint8_t byte);
    void takePasted(std::uint8_t byte);
    void pastedText(std::uint8_t byte);
    void endPaste();
    // Hands a byte that belongs to typed or pasted text to the decoder, and its characters on;
    // false for a byte the decoder leaves to the caller.
    bool decoded(std::uint8_t byte, bool pasted);
    void settle();
    void finishCsi(std::uint8_t final);
    void finishSs3(std::uint8_t final);
    void startSequence(State state);
    void character(std::uint8_t c) { keys_.push_back(KeyEvent::ofChar(c)); }
    void extended(std::uint8_t code) { keys_.push_back(KeyEvent::ofExtended(code)); }

    std::unique_ptr<TextDecoder> decoder_;
    State state_ = State::kText;
    std::string parameters_;    // of the sequence being read
    bool oddSequence_ = false;  // holds bytes no key sequence holds: dropped at its end
    std::int64_t lastByteAt_ = 0;
    std::size_t pasteEndMatched_ = 0;  // bytes of the paste's end mark seen so far
    std::deque<KeyEvent> keys_;
};

}  // namespace tolvandrick::posix
