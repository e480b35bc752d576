// One program of the system at a time per data folder: each program holds an
// advisory lock on the folder its data path names while it runs. The lock
// is not passed to a program started by the hand-over; that program takes
// it anew.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "common/context.h"
#include "common/data_folder.h"
#include "platform/filesystem.h"

namespace relk {

// Takes the lock on the data folder of ctx.settings.dataPrefix; hold the
// result for as long as the program runs. When another program holds the
// folder: a message, a key, and the program ends (ProgramExit) without
// touching any file. Once the lock is held, AfterLockHousekeeping runs.
DirectoryLock LockDataFolder(Context& ctx);

// Is the folder of this name, directly in the data folder and empty, a
// folder the program made for its own files that no record of it names any
// more (the keep folder of a billing cut short before its commit)? The
// program that knows such folders answers; the others remove none.
using UnusedFolderCheck = std::function<bool(std::string_view folderName)>;

// The locks of a program that changes RELK.SYS in an update of several
// files (billing, its void): RELK.SYS may serve several data folders (a
// data path "C:\ACCT\" with and without RELK_DRIVE_C), so its folder is
// locked as well (one lock when it is the data folder).
struct ProgramLocks {
  DirectoryLock data;
  std::optional<DirectoryLock> system;
};
// LockDataFolder, then the lock on RELK.SYS's folder, with the same message
// when another program holds it; AfterLockHousekeeping runs once both are
// held, and removes the empty folders unusedFolder names.
ProgramLocks LockDataAndSystemFolders(Context& ctx, const UnusedFolderCheck& unusedFolder);

// What a program puts right in its folders as soon as it holds the lock,
// before any data file is read: an interrupted update of several files is
// finished or taken back (FinishInterruptedUpdate), then the temporary
// files an ended program left in the data folder and beside RELK.SYS go
// (not in a folder where a note of another data folder's unfinished update
// is: the update still needs them), the empty folders unusedFolder names go,
// and a TRANS.### left by a reordering that did not finish either goes
// (beside a TRANS.CAT, whose stale copy it is) or, with no TRANS.CAT,
// becomes TRANS.CAT with a notice (it is then the only copy of the
// categories).
void AfterLockHousekeeping(Context& ctx, const std::filesystem::path& dataFolder,
                           const UnusedFolderCheck& unusedFolder = {});

// Finishes or rolls back an interrupted update whose journal is in the data
// folder (RecoverInterruptedCommit); after a finished one RELK.SYS is loaded
// again. When the journal cannot be acted on: a message naming the cause, a
// key, and the program ends (ProgramExit) without touching any file.
void FinishInterruptedUpdate(Context& ctx, const std::filesystem::path& folder);

}  // namespace relk
