// A change to several files of an installation that happens whole or not at
// all: posting rewrites transaction files, CUSTOMER.MAS, TRANS.CAT and
// SUMMARY.CAT together; billing adds its files and the statement number in
// RELK.SYS, which lives in the installation folder, perhaps on another file
// system than the data folder.
//
// Each new content goes to a temporary file beside its target and is synced;
// beside the files outside the data folder (RELK.SYS) a note names the
// journal; a journal in the data folder then names every temporary file and
// target with the hash of its new content; its rename to RELK.JNL is the
// moment the change counts as made. The renames and removals follow, the
// folders are synced and the journal and the notes removed. A crash at any
// moment leaves every file as before or, once the journal is in place, lets
// the next program that locks the data folder finish the change
// (RecoverInterruptedCommit, called by LockDataFolder). A program on another
// data folder that shares the RELK.SYS leaves the temporary files a note
// claims alone (CommitNotesIn).
//
// Use:
//   Commit commit(ctx.fs);
//   commit.Replace(ctx.settings.DataFile("CUSTOMER.MAS"), customers);
//   commit.Replace(kSystemFileName, systemRecordBytes);
//   commit.Remove(ctx.settings.DataFile("OLD.TRN"));
//   if (CommitResult r = commit.Run(DataFolderOf(ctx.fs, ctx.settings.dataPrefix)); !r) ...
//
// A RELK.SYS in an update keeps its data path: the next program looks for
// the journal in the data folder that RELK.SYS names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

// The journal's name in the data folder.
inline constexpr std::string_view kCommitJournalName = "RELK.JNL";

struct [[nodiscard]] CommitResult {
  bool ok = false;
  std::string error;  // what failed, for a message ("" when ok)
  // Set when the change was made (the journal is in place) but carrying it
  // out stopped part way: the files are neither old nor new until the next
  // program that locks the data folder finishes the change. The program
  // should say so and end rather than go on with the files as they are.
  bool pending = false;
  explicit operator bool() const { return ok; }
};

// A change to several files of an installation that happens whole or not at all.
class Commit {
 public:
  explicit Commit(FileSystem& fs);

  // The whole new content of a file, named as the programs name files (a DOS
  // name, with the data path prefix for data files, "RELK.SYS" for the
  // system file). A later Replace or Remove of the same file wins. Only the
  // files of the data folder, of the folders directly in it and RELK.SYS
  // may be named (Run refuses any other).
  void Replace(std::string_view dosName, std::string bytes);
  // A file that is removed in the same step (a missing one counts as removed).
  void Remove(std::string_view dosName);
  bool Empty() const;

  // Carries the change out; the journal goes into journalFolder (the data
  // folder, DataFolderOf). Fails, with every file as it was, when a journal
  // is already there (an interrupted change not yet finished), when a note
  // of another data folder's unfinished change is beside RELK.SYS, when a
  // file is named that a change may not touch, when a temporary file cannot
  // be written or when the journal cannot be put in place. A Commit runs
  // once; the entries are used up by Run.
  CommitResult Run(const std::filesystem::path& journalFolder);

 private:
  struct Entry {
    std::filesystem::path target;  // host path
    bool remove = false;
    std::string bytes;
  };
  void Put(std::string_view dosName, bool remove, std::string bytes);

  FileSystem& fs_;
  std::vector<Entry> entries_;
};

enum class RecoveryOutcome {
  kNone,        // no journal in the folder
  kFinished,    // a complete journal: the change was carried out to the end
  kRolledBack,  // a damaged journal of a change none of whose steps was
                // carried out: its temporary files and the journal removed
  kFailed,      // the journal could not be acted on, or is damaged after part
                // of its change may have been carried out, or belongs to
                // another folder, or names a file a change may not touch: it
                // is kept, nothing is touched, error says why and what to do
};
struct RecoveryResult {
  RecoveryOutcome outcome = RecoveryOutcome::kNone;
  std::string error;
};

// Finishes a complete journal in the folder, each step only where the new
// content is there to be put in place, or rolls back a damaged one whose
// change has provably not begun. RELK.SYS is the one fs names.
[[nodiscard]] RecoveryResult RecoverInterruptedCommit(FileSystem& fs,
                                                      const std::filesystem::path& folder);

// Is this file name one of the commit's temporary files
// (".relk-commit-<pid>-<n>.tmp")?
bool IsCommitTemporaryName(std::string_view fileName);
// Is this file name one of the commit's notes (".relk-commit-<pid>-<n>.ref")?
bool IsCommitNoteName(std::string_view fileName);

// The notes in a folder outside the data folder: is a change still pending
// whose journal is elsewhere and which claims files here? Notes whose
// journal is gone (or is another change's) and whose program has ended are
// removed. While a change is pending, no temporary file of the folder may
// be taken for a stale one.
struct CommitNotes {
  bool pending = false;
  std::filesystem::path journal;  // the pending change's journal (or the note)
};
CommitNotes CommitNotesIn(FileSystem& fs, const std::filesystem::path& folder);

}  // namespace relk
