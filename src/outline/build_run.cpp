#include "shell/program.h"

namespace tolvandrick {

void Program::buildRun() {}
void Program::buildTree() {}
void Program::SIFOK(Str, std::int32_t) { OKTMP = false; }

}  // namespace tolvandrick
