// The terminal key parser on bytes that arrive in reads spread over time, in the charsets a
// terminal may speak. Every event is a character, 0 and a code, or the end of a paste; pasted
// characters are never 0; the characters of 128 and up are whole CP936 characters that convert
// back; the wait limit stays within the silence that settles what waits (a sequence, or a
// paste), and silence as long as that leaves nothing waiting.
//
// The input: one byte for the charset, then steps. A step byte of 128 and up is silence of
// (byte - 128) ms; below 128 it is a read that many ms after the step before, of the bytes that
// follow, as many as the next byte % 32 says.

#include <cstdint>
#include <string>

#include "cp936_stream.h"
#include "expect.h"
#include "platform/posix/key_parser.h"
#include "platform/posix/terminal_charset.h"

using namespace tolvandrick;
using fuzz::expect;

namespace {

const char* const kCharsets[] = {"UTF-8", "GBK", "GB18030"};

void drain(posix::KeyParser& parser, fuzz::Cp936Stream& text) {
    while (auto key = parser.next()) {
        if (key->paste == KeyEvent::Paste::kEnd) {
            text.other();
        } else if (key->unheld) {
            // A character CP936 cannot hold: a key of its own, no byte of a character.
            expect(key->character == 0 && key->extended == 0, "a character not held has no byte");
            text.other();
        } else if (key->fromPaste()) {
            expect(key->character != 0 && key->extended == 0, "a pasted key is a character");
            text.push(key->character);
        } else if (key->isExtended()) {
            expect(key->extended != 0, "a key without a character has a code");
            text.other();
        } else {
            expect(key->extended == 0, "a character key has no code");
            text.push(key->character);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* charset = kCharsets[data[0] % 3];
    posix::KeyParser parser(posix::decoderFor(charset));
    fuzz::Cp936Stream text;
    std::int64_t now = 1000;
    std::int64_t lastBytes = now;
    std::size_t at = 1;
    while (at < size) {
        const std::uint8_t step = data[at++];
        if (step >= 128) {
            now += step - 128;
            parser.idle(now);
        } else {
            now += step;
            std::size_t length = at < size ? data[at++] % 32 : 0;
            if (length > size - at) length = size - at;
            std::string_view bytes(reinterpret_cast<const char*>(data + at), length);
            at += length;
            parser.feed(bytes, now);
            if (!bytes.empty()) lastBytes = now;
        }
        // A paste waits longest: the silence that ends one whose end mark never comes.
        constexpr std::int64_t silence = posix::KeyParser::kPasteSilenceMs;
        auto limit = parser.waitLimit(now);
        expect(!limit || (*limit >= 0 && *limit <= silence),
               "the wait limit stays within the silence that settles what waits");
        if (now - lastBytes >= silence) {
            parser.idle(now);
            expect(!parser.waitLimit(now), "nothing waits after that silence");
        }
        drain(parser, text);
    }
    parser.idle(now + posix::KeyParser::kPasteSilenceMs);
    drain(parser, text);
    text.end();
    return 0;
}
