#include "platform/host.h"

#include "core/program_exit.h"

namespace tolvandrick {

std::unique_ptr<Host> makeHost() { throw ProgramExit{1, "no console yet\n"}; }

}  // namespace tolvandrick
