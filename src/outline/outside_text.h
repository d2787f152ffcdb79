#pragma once
// Text the user typed or wrote into the code file enters a command line only through here, so
// the interpreter takes it as one argument, literally: its own double quotes are left out (the
// interpreter has no way to escape them), every percent sign is written twice (no variable is
// ever expanded from it), and it stands in double quotes whenever it holds a byte that would end
// the argument (a blank, a TAB, "," ";" or "=": "copy a,b" copies a onto b) or that the
// interpreter would take for a redirection, a pipe or a command separator. A line
// break typed into a line (Ctrl+J, a pasted text) is left out too: in the batch file it would
// end the command and start another.
//
// The results are not cut: callers put them into a command and the command keeps its first 255
// bytes, so a caller can also tell whether its argument arrived whole.

#include <string>
#include <string_view>

namespace tolvandrick::outside {

// Quotes and line breaks left out, nothing else changed: the text as the interpreter will take
// it.
std::string unquoted(std::string_view text);

// Quotes and line breaks left out, percent signs doubled.
std::string literal(std::string_view text);

// A blank, a TAB, one of , ; = or one of & | < > ^.
bool needsQuotes(std::string_view text);

// The literal between double quotes, always.
std::string quoted(std::string_view text);

// The literal, in double quotes only when needsQuotes says so.
std::string argument(std::string_view text);

}  // namespace tolvandrick::outside
