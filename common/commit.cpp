// The all-or-nothing change to several files, and its completion after a
// crash.
//
// The steps of Commit::Run, in order:
//  1. each new content is written to a temporary file in its target's folder
//     (".relk-commit-<pid>-<n>.tmp") and synced;
//  2. the journal is written to a temporary file of the same kind in the data
//     folder and synced;
//  3. every folder that holds a temporary file is synced, so that no
//     temporary file can vanish once the journal names it;
//  4. the journal's temporary file is renamed to RELK.JNL and the data folder
//     synced: from here on the change counts as made;
//  5. each temporary file is renamed over its target, each file to be
//     removed is removed;
//  6. every folder of a target is synced;
//  7. RELK.JNL is removed.
// A failure before step 4 removes what was written and leaves every file as
// it was. A failure after it leaves the journal for the next program that
// locks the data folder (RecoverInterruptedCommit): it redoes steps 5 to 7,
// counting a rename whose temporary file is gone, and a removal whose file is
// gone, as done.
//
// The journal, RELK.JNL in the data folder, is text; each path is an absolute
// host path written as its length in bytes, a colon and the bytes, so that
// blanks, line ends and any other bytes in names survive:
//
//   RELK-JOURNAL 1\n
//   R <len>:<temporary path> <len>:<target path>\n     a file replaced or created
//   D <len>:<target path>\n                            a file removed
//   END <number of R and D lines> <checksum>\n
//
// The checksum is the 64-bit FNV-1a hash of every byte before "END", as 16
// lower-case hex digits. A journal whose last line does not check (cut short,
// damaged) is incomplete: its temporary files (only names of the commit's
// own pattern) and the journal itself are removed, and the files stay as they
// were.
//
// For the README: A change that touches several files (posting, billing) is
// made whole or not at all. The new contents are written beside their files
// as .relk-commit-*.tmp, then a journal RELK.JNL in the data folder lists
// them; once it is in place the files are renamed into place and the journal
// removed. When a program is stopped in between (a crash, a power cut), the
// next program started on the data folder finishes the change before it does
// anything else; if it cannot (a folder gone, no rights), it says so and ends
// without touching any file, and RELK.JNL stays until the cause is mended.
#include "common/commit.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>

namespace relk {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "RELK-JOURNAL 1\n";
constexpr std::string_view kTempPrefix = ".relk-commit-";
constexpr std::string_view kTempSuffix = ".tmp";
// A journal larger than this is not one the programs write.
constexpr size_t kMaxJournalBytes = 4u << 20;

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex16(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

void PutPath(std::string& out, const fs::path& p) {
  const std::string& s = p.native();
  out += std::to_string(s.size());
  out += ':';
  out += s;
}

struct JournalEntry {
  bool remove = false;
  fs::path temp;  // empty for a removal
  fs::path target;
};

struct ParsedJournal {
  bool complete = false;
  std::vector<JournalEntry> entries;  // as far as they could be read
};

std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
  std::string out(kHeader);
  for (const JournalEntry& e : entries) {
    if (e.remove) {
      out += "D ";
      PutPath(out, e.target);
    } else {
      out += "R ";
      PutPath(out, e.temp);
      out += ' ';
      PutPath(out, e.target);
    }
    out += '\n';
  }
  const uint64_t sum = Fnv1a(out);
  out += "END " + std::to_string(entries.size()) + " " + Hex16(sum) + "\n";
  return out;
}

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  size_t Pos() const { return pos_; }
  bool AtEnd() const { return pos_ == s_.size(); }
  bool Literal(std::string_view lit) {
    if (s_.substr(pos_, lit.size()) != lit) return false;
    pos_ += lit.size();
    return true;
  }
  bool Number(uint64_t& v) {
    size_t start = pos_;
    v = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && pos_ - start < 18) {
      v = v * 10 + static_cast<uint64_t>(s_[pos_] - '0');
      ++pos_;
    }
    return pos_ > start;
  }
  bool Path(fs::path& p) {
    uint64_t n = 0;
    if (!Number(n) || !Literal(":") || n == 0 || n > s_.size() - pos_) return false;
    p = fs::path(std::string(s_.substr(pos_, n)));
    pos_ += n;
    return p.is_absolute();
  }
  bool Word(std::string& w, size_t n) {
    if (n > s_.size() - pos_) return false;
    w = std::string(s_.substr(pos_, n));
    pos_ += n;
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

ParsedJournal ParseJournal(std::string_view bytes) {
  ParsedJournal out;
  Reader r(bytes);
  if (!r.Literal(kHeader)) return out;
  for (;;) {
    const size_t lineStart = r.Pos();
    JournalEntry e;
    if (r.Literal("R ")) {
      if (!r.Path(e.temp) || !r.Literal(" ") || !r.Path(e.target) || !r.Literal("\n")) return out;
    } else if (r.Literal("D ")) {
      e.remove = true;
      if (!r.Path(e.target) || !r.Literal("\n")) return out;
    } else if (r.Literal("END ")) {
      uint64_t count = 0;
      std::string sum;
      if (!r.Number(count) || !r.Literal(" ") || !r.Word(sum, 16) || !r.Literal("\n") || !r.AtEnd())
        return out;
      out.complete = count == out.entries.size() && sum == Hex16(Fnv1a(bytes.substr(0, lineStart)));
      return out;
    } else {
      return out;
    }
    out.entries.push_back(std::move(e));
  }
}

// Adds the folder once, keeping the order of first use.
void AddFolder(std::vector<fs::path>& folders, const fs::path& dir) {
  if (std::find(folders.begin(), folders.end(), dir) == folders.end()) folders.push_back(dir);
}

// A temporary file of the commit, beside its target.
bool IsTemporaryOf(const JournalEntry& e) {
  return !e.remove && IsCommitTemporaryName(e.temp.filename().native()) &&
         e.temp.parent_path() == e.target.parent_path();
}

CommitResult Failed(std::string error, bool pending = false) {
  CommitResult r;
  r.error = std::move(error);
  r.pending = pending;
  return r;
}

RecoveryResult Outcome(RecoveryOutcome outcome, std::string error = "") {
  return RecoveryResult{outcome, std::move(error)};
}

}  // namespace

bool IsCommitTemporaryName(std::string_view name) {
  if (name.size() <= kTempPrefix.size() + kTempSuffix.size()) return false;
  if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
  if (name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) return false;
  std::string_view mid =
      name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - kTempSuffix.size());
  size_t dash = mid.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == mid.size()) return false;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digits(mid.substr(0, dash)) && digits(mid.substr(dash + 1));
}

Commit::Commit(FileSystem& fs) : fs_(fs) {}

void Commit::Put(std::string_view dosName, bool remove, std::string bytes) {
  fs::path target = fs::absolute(fs_.HostPath(dosName));
  for (Entry& e : entries_) {
    if (e.target == target) {
      e.remove = remove;
      e.bytes = std::move(bytes);
      return;
    }
  }
  entries_.push_back(Entry{std::move(target), remove, std::move(bytes)});
}

void Commit::Replace(std::string_view dosName, std::string bytes) {
  Put(dosName, false, std::move(bytes));
}

void Commit::Remove(std::string_view dosName) {
  Put(dosName, true, "");
}

bool Commit::Empty() const {
  return entries_.empty();
}

CommitResult Commit::Run(const fs::path& journalFolderIn) {
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  if (entries.empty()) return CommitResult{true, "", false};
  const fs::path journalFolder = fs::absolute(journalFolderIn).lexically_normal();
  const fs::path journal = journalFolder / kCommitJournalName;
  std::optional<bool> waiting = fs_.HostEntryPresent(journal);
  if (!waiting) return Failed(fs_.LastError());
  if (*waiting) return Failed("an interrupted update is still waiting in " + journal.string());

  // Names of the temporary files: this process and a number of this run.
  const std::string stem = std::string(kTempPrefix) + std::to_string(::getpid()) + "-";
  uint64_t serial = std::random_device{}();
  auto tempName = [&]() { return stem + std::to_string(serial++) + std::string(kTempSuffix); };

  std::vector<JournalEntry> lines;
  std::vector<fs::path> tempFolders;
  std::vector<fs::path> targetFolders;
  for (const Entry& e : entries) {
    JournalEntry j;
    j.remove = e.remove;
    j.target = e.target;
    if (!e.remove) {
      j.temp = e.target.parent_path() / tempName();
      AddFolder(tempFolders, e.target.parent_path());
    }
    AddFolder(targetFolders, e.target.parent_path());
    lines.push_back(std::move(j));
  }
  const std::string text = EncodeJournal(lines);
  if (text.size() > kMaxJournalBytes) return Failed("too many files in one update");
  const fs::path journalTemp = journalFolder / tempName();

  // Before the journal is in place: on failure, remove what was written.
  std::vector<fs::path> written;
  auto undo = [&](std::string error) {
    for (const fs::path& p : written) (void)fs_.RemoveHostFile(p);
    return Failed(std::move(error));
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].remove) continue;
    if (!fs_.WriteNewHostFile(lines[i].temp, entries[i].bytes)) return undo(fs_.LastError());
    written.push_back(lines[i].temp);
    // The content is in the temporary file now; the entry need not keep it.
    std::string().swap(entries[i].bytes);
  }
  if (!fs_.WriteNewHostFile(journalTemp, text)) return undo(fs_.LastError());
  written.push_back(journalTemp);
  for (const fs::path& dir : tempFolders)
    if (!fs_.SyncHostFolder(dir)) return undo(fs_.LastError());
  if (!fs_.RenameHostFile(journalTemp, journal)) return undo(fs_.LastError());
  // The change is made; from here on a failure leaves it to the next start.
  // (Even when the journal's folder could not be synced: taking the journal
  // back then could leave it on disk without its temporary files, and its
  // removals would be carried out alone.)
  if (!fs_.SyncHostFolder(journalFolder)) return Failed(fs_.LastError(), true);
  for (const JournalEntry& j : lines) {
    bool ok = j.remove ? fs_.RemoveHostFile(j.target) : fs_.RenameHostFile(j.temp, j.target);
    if (!ok) return Failed(fs_.LastError(), true);
  }
  for (const fs::path& dir : targetFolders)
    if (!fs_.SyncHostFolder(dir)) return Failed(fs_.LastError(), true);
  if (!fs_.RemoveHostFile(journal)) return Failed(fs_.LastError(), true);
  return CommitResult{true, "", false};
}

RecoveryResult RecoverInterruptedCommit(FileSystem& fs, const fs::path& folderIn) {
  const fs::path folder = fs::absolute(folderIn).lexically_normal();
  const fs::path journal = folder / kCommitJournalName;
  std::optional<bool> present = fs.HostEntryPresent(journal);
  if (!present) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  if (!*present) return Outcome(RecoveryOutcome::kNone);
  std::optional<std::string> bytes = fs.ReadHostFile(journal, kMaxJournalBytes + 1);
  if (!bytes) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  ParsedJournal parsed = ParseJournal(*bytes);

  if (!parsed.complete) {
    // The change was never made: take away its temporary files.
    for (const JournalEntry& e : parsed.entries) {
      if (!IsTemporaryOf(e)) continue;
      if (!fs.RemoveHostFile(e.temp)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    }
    if (!fs.RemoveHostFile(journal)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    return Outcome(RecoveryOutcome::kRolledBack);
  }

  std::vector<fs::path> folders;
  for (const JournalEntry& e : parsed.entries) {
    if (!e.remove && !IsTemporaryOf(e))
      return Outcome(RecoveryOutcome::kFailed,
                     journal.string() + " names a file that is not an update's temporary file: " +
                         e.temp.string());
    AddFolder(folders, e.target.parent_path());
  }
  // Every folder must be there before anything is done: a missing one (a
  // drive not mounted, a folder moved) would make its renames look done.
  for (const fs::path& dir : folders) {
    std::optional<bool> there = fs.HostEntryPresent(dir);
    if (!there) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    if (!*there)
      return Outcome(RecoveryOutcome::kFailed, "the folder " + dir.string() + " is not there");
  }
  for (const JournalEntry& e : parsed.entries) {
    bool ok = true;
    if (e.remove) {
      ok = fs.RemoveHostFile(e.target);
    } else {
      // A temporary file that is gone was renamed already.
      std::optional<bool> waiting = fs.HostEntryPresent(e.temp);
      ok = waiting.has_value() && (!*waiting || fs.RenameHostFile(e.temp, e.target));
    }
    if (!ok) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  }
  for (const fs::path& dir : folders)
    if (!fs.SyncHostFolder(dir)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  if (!fs.RemoveHostFile(journal)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  return Outcome(RecoveryOutcome::kFinished);
}

}  // namespace relk
