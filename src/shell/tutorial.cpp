#include "shell/program.h"

namespace tolvandrick {

void Program::STUDY() {}

}  // namespace tolvandrick
