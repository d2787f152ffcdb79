#pragma once
// The commands of the stand-in interpreter. Each gets the text after its own name (carets taken
// out, double quotes kept, percent signs expanded) and gives the error level; one that cannot
// go on throws a Complaint.

#include <string_view>

#include "hostcmd/interpreter.h"

namespace tolvandrick::hostcmd::verbs {

// Files and folders.
int md(Interpreter&, std::string_view arguments);
int copy(Interpreter&, std::string_view arguments);
int del(Interpreter&, std::string_view arguments);
int rd(Interpreter&, std::string_view arguments);
int cd(Interpreter&, std::string_view arguments);
int dir(Interpreter&, std::string_view arguments);

// Other programs.
int start(Interpreter&, std::string_view arguments);
int explorer(Interpreter&, std::string_view arguments);

// The console and the batch file itself.
int echo(Interpreter&, std::string_view arguments);
int rem(Interpreter&, std::string_view arguments);
int chcp(Interpreter&, std::string_view arguments);
int mode(Interpreter&, std::string_view arguments);
int title(Interpreter&, std::string_view arguments);
int cls(Interpreter&, std::string_view arguments);
int exitBatch(Interpreter&, std::string_view arguments);

}  // namespace tolvandrick::hostcmd::verbs
