#pragma once
// The working files an interruption removes (hostRemoveOnInterruption in platform/interruption.h):
// a fixed table of host paths, each made when the program starts to hold its file, so that the
// signal handler only reads the table and unlinks.

namespace tolvandrick::posix::interruption {

// Unlinks every file held. Safe in a signal handler: it calls unlink alone.
void removeHeldFiles();

}  // namespace tolvandrick::posix::interruption
