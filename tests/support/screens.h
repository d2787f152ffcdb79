#pragma once
// The one check of a whole screen: its rows from the top, and where the cursor stands.

#include <string>
#include <vector>

#include "support/virtual_terminal.h"

namespace tolvandrick::testing {

// The screen holds exactly these rows from the top, blank below, and the cursor stands at
// column, row.
void expectScreen(const Screen& screen, const std::vector<std::string>& rows, int column, int row);

// The rows a text written from the start of a row takes, one every 80 bytes (a long path carries
// a row over into the rows below).
std::vector<std::string> wrapped(const std::string& text);

// The screen holds text alone, from the top, written with its line end.
void expectOnlyRow(const Screen& screen, const std::string& text);

}  // namespace tolvandrick::testing
