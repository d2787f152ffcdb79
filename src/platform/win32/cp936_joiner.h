#pragma once
// The line editor echoes a typed double-byte character one byte at a time. A console that
// converts each write on its own shows two broken halves, so a lead byte that ends a write is
// held back until the next write brings its second byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick {

class Cp936Joiner {
  public:
    // The pieces to hand to the console, in order: a held lead byte that the new bytes do not
    // complete goes out alone, ahead of them.
    std::vector<std::string> feed(std::string_view bytes);

    // The held lead byte, if any, given up: before the cursor moves, the colour changes or a
    // child writes to the console.
    std::optional<std::string> release();
    void discard() { held_.reset(); }

  private:
    std::optional<char> held_;
};

}  // namespace tolvandrick
