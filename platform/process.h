// The running program's process id, and whether another process still runs:
// the names of temporary files carry the id of the program that wrote them,
// so that a later program can tell a file left by an ended program from one
// a running program is still writing.
#pragma once

namespace relk {

// The id of this process.
long ThisProcessId();

// Has the process of this id ended (or is it this one, which at the time of
// asking is in the middle of no write)? False for an id no process can have
// and for one that still runs, also one of another user.
bool ProcessEndedOrThis(long pid);

}  // namespace relk
