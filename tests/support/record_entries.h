#pragma once
// Entries of the record of the program's own files (core/file_record.h) as an earlier run would
// have left them, written into the record of the home folder the test runs with.

#include <string>
#include <string_view>
#include <vector>

#include "core/file_record.h"

namespace tolvandrick::testing {

// An entry of the working folder for the file name, open (being made) by a run that is over.
record::Entry entryHere(record::Kind kind, std::string_view name, std::string_view detail = {});
// The same once made: the file as it is now (its identity, size and digest).
record::Entry madeEntryHere(record::Kind kind, std::string_view name, std::string_view detail = {});

// Added to the record, as a run that then ended without notice would have left them.
void leaveInRecord(const std::vector<record::Entry>& entries);
// The entries the record holds now.
std::vector<record::Entry> recordEntries();

}  // namespace tolvandrick::testing
