#include "shell/program.h"

namespace tolvandrick {

void Program::recordRemoval() {}

}  // namespace tolvandrick
