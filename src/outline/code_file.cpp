#include "shell/program.h"

namespace tolvandrick {

void Program::codeFileEditing() {}

}  // namespace tolvandrick
