#pragma once
// The one check of a whole screen: its rows from the top, and where the cursor stands.

#include <string>
#include <vector>

#include "support/virtual_terminal.h"

namespace tolvandrick::testing {

// The screen holds exactly these rows from the top, blank below, and the cursor stands at
// column, row.
void expectScreen(const Screen& screen, const std::vector<std::string>& rows, int column, int row);

}  // namespace tolvandrick::testing
