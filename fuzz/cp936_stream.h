#pragma once
// Checks a stream of CP936 bytes as the console hands them on one key at a time: bytes of 128
// and up come as whole characters (a lead byte and its trail, or the single 0x80), each of
// which converts to UTF-8.

#include <cstdint>
#include <string>

#include "core/cp936.h"
#include "expect.h"
#include "platform/charset.h"

namespace tolvandrick::fuzz {

class Cp936Stream {
  public:
    void push(std::uint8_t byte) {
        if (lead_ != 0) {
            expect(cp936::isTrailByte(byte), "a lead byte is followed by its trail");
            convertible(std::string{static_cast<char>(lead_), static_cast<char>(byte)});
            lead_ = 0;
        } else if (byte == 0x80) {
            convertible("\x80");
        } else if (byte > 0x80) {
            expect(cp936::isLeadByte(byte), "a byte of 129 and up starts a character");
            lead_ = byte;
        }
    }
    // A key that is no character.
    void other() { expect(lead_ == 0, "nothing comes between the two bytes of a character"); }
    void end() { other(); }

  private:
    static void convertible(const std::string& character) {
        expect(cp936ToUtf8(character).has_value(), "every character converts back");
    }
    std::uint8_t lead_ = 0;
};

}  // namespace tolvandrick::fuzz
