#include "core/program_exit.h"
#include "shell/program.h"

namespace tolvandrick {

void Program::DOUTING(Str) { throw ProgramExit{0, ""}; }

}  // namespace tolvandrick
