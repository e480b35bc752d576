// One program of the system at a time per data folder: each program holds an
// advisory lock on the folder its data path names while it runs. The lock
// is not passed to a program started by the hand-over; that program takes
// it anew.
#pragma once

#include <filesystem>

#include "common/context.h"
#include "platform/filesystem.h"

namespace relk {

// The folder that holds the data files of a data path prefix: the folder
// the prefix names, its parent when the prefix ends in a name part (DATA
// puts files named DATAxxx next to it), the installation folder when empty.
std::filesystem::path DataFolderOf(const FileSystem& fs, std::string_view prefix);

// Takes the lock on the data folder of ctx.settings.dataPrefix; hold the
// result for as long as the program runs. When another program holds the
// folder: a message, a key, and the program ends (ProgramExit) without
// touching any file. Once the lock is held, AfterLockHousekeeping runs.
DirectoryLock LockDataFolder(Context& ctx);

// What a program puts right in its folders as soon as it holds the lock,
// before any data file is read: an interrupted update of several files is
// finished or taken back (FinishInterruptedUpdate), then the temporary
// files an ended program left in the data folder and beside RELK.SYS go,
// and a TRANS.### left by a reordering that did not finish either goes
// (beside a TRANS.CAT, whose stale copy it is) or, with no TRANS.CAT,
// becomes TRANS.CAT with a notice (it is then the only copy of the
// categories).
void AfterLockHousekeeping(Context& ctx, const std::filesystem::path& dataFolder);

// Finishes or rolls back an interrupted update whose journal is in the data
// folder (RecoverInterruptedCommit); after a finished one RELK.SYS is loaded
// again. When the journal cannot be acted on: a message naming the cause, a
// key, and the program ends (ProgramExit) without touching any file.
void FinishInterruptedUpdate(Context& ctx, const std::filesystem::path& folder);

}  // namespace relk
