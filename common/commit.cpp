// The all-or-nothing change to several files, and its completion after a
// crash.
//
// The steps of Commit::Run, in order:
//  1. each new content is written to a temporary file in its target's folder
//     (".relk-commit-<pid>-<n>.tmp") and synced; in each folder of a target
//     outside the data folder (RELK.SYS's) a note (".relk-commit-<pid>-<n>.ref")
//     naming the journal is written and synced;
//  2. the journal is written to a temporary file of the same kind in the data
//     folder and synced;
//  3. every folder that holds a temporary file is synced, so that no
//     temporary file can vanish once the journal names it;
//  4. the journal's temporary file is renamed to RELK.JNL and the data folder
//     synced: from here on the change counts as made;
//  5. each temporary file is renamed over its target, each file to be
//     removed is removed;
//  6. every folder of a target is synced;
//  7. the notes are removed (every temporary file they claim is renamed),
//     then RELK.JNL, and the data folder is synced, so that a change that
//     returned done cannot come back as a pending journal.
// A failure before step 4 removes what was written and leaves every file as
// it was. A failure after it leaves the journal for the next program that
// locks the data folder (RecoverInterruptedCommit): it redoes steps 5 to 7,
// counting a rename as done only when the target holds the new content the
// journal's hash names, and a removal whose file is gone as done.
//
// The notes are for the programs on another data folder that share the same
// RELK.SYS (a data path "C:\ACCT\" with and without RELK_DRIVE_C): their
// clean-up would take the temporary file beside RELK.SYS for a stale one.
// While a note's journal is there, nothing in the note's folder is cleared,
// and no other change of RELK.SYS is begun.
//
// The journal, RELK.JNL in the data folder, is text; each path is an absolute
// host path written as its length in bytes, a colon and the bytes, so that
// blanks, line ends and any other bytes in names survive:
//
//   RELK-JOURNAL 2\n
//   F <len>:<data folder>\n                                the journal's folder
//   R <len>:<temporary path> <len>:<target path> <hash>\n  replaced or created
//   D <len>:<target path>\n                                a file removed
//   N <len>:<note path>\n                                  a note
//   END <number of R, D and N lines> <checksum>\n
//
// <hash> is the 64-bit FNV-1a hash of the new content and the checksum that
// of every byte before "END", each as 16 lower-case hex digits. A journal
// may name only what a change can touch: the files of its own folder and of
// the folders directly in it, and the RELK.SYS of the installation, each
// temporary file beside its target, each note beside RELK.SYS; a journal
// that names anything else is refused whole. A journal of the first format
// ("RELK-JOURNAL 1", without hashes) is damaged for this version.
//
// A damaged journal (its check line does not check: cut short, changed) is
// rolled back only when none of its change can have been carried out: its
// first line is a rename whose temporary file is still there, no temporary
// file it names is missing and no target holds its new content. Otherwise,
// and for a journal found in a folder other than the one it names (an
// installation copied or moved while a change was pending), the journal is
// kept, nothing is touched and the programs refuse to start until a person
// has put the files right.
#include "common/commit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "common/hash.h"
#include "common/record_file.h"
#include "common/system_file.h"
#include "platform/process.h"

namespace relk {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "RELK-JOURNAL 2\n";
constexpr std::string_view kNoteHeader = "RELK-NOTE ";
constexpr std::string_view kTempPrefix = ".relk-commit-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kNoteSuffix = ".ref";
// A journal larger than this is not one the programs write.
constexpr size_t kMaxJournalBytes = 4u << 20;
// Nor a note.
constexpr size_t kMaxNoteBytes = 64u << 10;
// The content of a file is read whole to check its hash.
constexpr size_t kMaxContentBytes = std::numeric_limits<size_t>::max();

void PutPath(std::string& out, const fs::path& p) {
  const std::string& s = p.native();
  out += std::to_string(s.size());
  out += ':';
  out += s;
}

// Absolute, without "." and "..", without a separator at the end.
fs::path Normal(const fs::path& p) {
  fs::path n = fs::absolute(p).lexically_normal();
  if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
  return n;
}

// Two names of one folder: the same path, or the same folder reached by
// another one (a link).
bool SameFolder(const fs::path& a, const fs::path& b) {
  if (a == b) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

enum class Kind { kFolder, kReplace, kRemove, kNote };

struct JournalEntry {
  Kind kind = Kind::kReplace;
  fs::path temp;     // kReplace only
  fs::path target;   // the folder, the file replaced or removed, or the note
  std::string hash;  // kReplace only: of the new content
};

struct ParsedJournal {
  bool complete = false;
  std::vector<JournalEntry> entries;  // as far as they could be read
};

std::string EncodeJournal(const fs::path& folder, const std::vector<JournalEntry>& entries) {
  std::string out(kHeader);
  out += "F ";
  PutPath(out, folder);
  out += '\n';
  for (const JournalEntry& e : entries) {
    switch (e.kind) {
      case Kind::kFolder:
        continue;
      case Kind::kRemove:
        out += "D ";
        PutPath(out, e.target);
        break;
      case Kind::kNote:
        out += "N ";
        PutPath(out, e.target);
        break;
      case Kind::kReplace:
        out += "R ";
        PutPath(out, e.temp);
        out += ' ';
        PutPath(out, e.target);
        out += ' ';
        out += e.hash;
        break;
    }
    out += '\n';
  }
  const std::string sum = Fnv1aHex(out);
  out += "END " + std::to_string(entries.size()) + " " + sum + "\n";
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
  size_t count = 0;  // lines other than F
  for (bool first = true;; first = false) {
    const size_t lineStart = r.Pos();
    JournalEntry e;
    if (first) {
      // The journal's own folder comes first.
      e.kind = Kind::kFolder;
      if (!r.Literal("F ") || !r.Path(e.target) || !r.Literal("\n")) return out;
    } else if (r.Literal("R ")) {
      e.kind = Kind::kReplace;
      if (!r.Path(e.temp) || !r.Literal(" ") || !r.Path(e.target) || !r.Literal(" ") ||
          !r.Word(e.hash, 16) || !r.Literal("\n"))
        return out;
    } else if (r.Literal("D ")) {
      e.kind = Kind::kRemove;
      if (!r.Path(e.target) || !r.Literal("\n")) return out;
    } else if (r.Literal("N ")) {
      e.kind = Kind::kNote;
      if (!r.Path(e.target) || !r.Literal("\n")) return out;
    } else if (r.Literal("END ")) {
      uint64_t n = 0;
      std::string sum;
      if (!r.Number(n) || !r.Literal(" ") || !r.Word(sum, 16) || !r.Literal("\n") || !r.AtEnd())
        return out;
      out.complete = n == count && sum == Fnv1aHex(bytes.substr(0, lineStart));
      return out;
    } else {
      return out;
    }
    if (e.kind != Kind::kFolder) ++count;
    out.entries.push_back(std::move(e));
  }
}

std::string EncodeNote(const fs::path& journal) {
  std::string out(kNoteHeader);
  PutPath(out, journal);
  out += '\n';
  return out;
}

std::optional<fs::path> ParseNote(std::string_view bytes) {
  Reader r(bytes);
  fs::path journal;
  if (!r.Literal(kNoteHeader) || !r.Path(journal) || !r.Literal("\n") || !r.AtEnd())
    return std::nullopt;
  return journal;
}

// Adds the folder once, keeping the order of first use.
void AddFolder(std::vector<fs::path>& folders, const fs::path& dir) {
  if (std::find(folders.begin(), folders.end(), dir) == folders.end()) folders.push_back(dir);
}

// What a change may touch: the files of the data folder and of the folders
// directly in it, and RELK.SYS; each temporary file beside its target, each
// note beside RELK.SYS outside the data folder.
struct Bounds {
  fs::path dataFolder;
  fs::path systemFile;

  bool Plain(const fs::path& p) const {
    return p.is_absolute() && p == p.lexically_normal() && p.has_filename() &&
           p.filename() != "." && p.filename() != "..";
  }
  bool Target(const fs::path& p) const {
    if (!Plain(p)) return false;
    if (p == systemFile) return true;
    const std::string name = p.filename().native();
    if (name == kCommitJournalName || IsCommitTemporaryName(name) || IsCommitNoteName(name))
      return false;
    return p.parent_path() == dataFolder || p.parent_path().parent_path() == dataFolder;
  }
  bool Allowed(const JournalEntry& e) const {
    switch (e.kind) {
      case Kind::kFolder:
        return true;
      case Kind::kRemove:
        return Target(e.target);
      case Kind::kNote:
        return Plain(e.target) && IsCommitNoteName(e.target.filename().native()) &&
               e.target.parent_path() == systemFile.parent_path() &&
               e.target.parent_path() != dataFolder;
      case Kind::kReplace:
        return Target(e.target) && Plain(e.temp) &&
               IsCommitTemporaryName(e.temp.filename().native()) &&
               e.temp.parent_path() == e.target.parent_path() && e.hash.size() == 16;
    }
    return false;
  }
};

Bounds BoundsOf(const FileSystem& fs, const fs::path& dataFolder) {
  return Bounds{dataFolder, Normal(fs.HostPath(kSystemFileName))};
}

// A line of the journal, for messages: 1 is the header.
std::string LineName(const fs::path& journal, size_t index) {
  return journal.string() + " line " + std::to_string(index + 2);
}

std::string DescribeEntry(const JournalEntry& e) {
  return e.kind == Kind::kReplace ? e.temp.string() + " -> " + e.target.string()
                                  : e.target.string();
}

// Is the entry a regular file that can be opened without waiting (not a
// FIFO, not a device)?
bool RegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(fs::status(p, ec));
}

// Does the file hold the content of this hash? nullopt when that cannot be
// told (the file is there but cannot be read).
std::optional<bool> Holds(FileSystem& fs, const fs::path& p, const std::string& hash) {
  std::optional<bool> there = fs.HostEntryPresent(p);
  if (!there) return std::nullopt;
  if (!*there || !RegularFile(p)) return false;
  std::optional<std::string> bytes = fs.ReadHostFile(p, kMaxContentBytes);
  if (!bytes) return std::nullopt;
  return Fnv1aHex(*bytes) == hash;
}

std::optional<long> NamePid(std::string_view name, std::string_view suffix) {
  if (name.size() <= kTempPrefix.size() + suffix.size()) return std::nullopt;
  if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return std::nullopt;
  if (name.substr(name.size() - suffix.size()) != suffix) return std::nullopt;
  std::string_view mid =
      name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - suffix.size());
  size_t dash = mid.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == mid.size()) return std::nullopt;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(mid.substr(0, dash)) || !digits(mid.substr(dash + 1))) return std::nullopt;
  if (dash > 18) return -1L;  // a number no process has
  return std::stol(std::string(mid.substr(0, dash)));
}

// The system's reason in a file system error ("<path>: <reason>"), without
// the path of the step that failed (a temporary file the operator never
// sees).
std::string ReasonOf(const std::string& error, const fs::path& stepPath) {
  const std::string lead = stepPath.string() + ": ";
  if (error.compare(0, lead.size(), lead) == 0) return error.substr(lead.size());
  const std::string renamed = stepPath.string() + " -> ";
  if (error.compare(0, renamed.size(), renamed) == 0) {
    size_t colon = error.find(": ", renamed.size());
    if (colon != std::string::npos) return error.substr(colon + 2);
  }
  return error;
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

// The refusal of a journal that must not be acted on: what to do.
RecoveryResult Refused(const fs::path& journal, const std::string& why) {
  return Outcome(RecoveryOutcome::kFailed,
                 why + ". Nothing has been changed. Do not remove " + journal.string() +
                     " unless the data folder and RELK.SYS have been restored from the backup" +
                     " made before the update.");
}

// Is the change of a damaged journal provably not begun: its first line
// after the folder is a rename whose temporary file is still there, every
// temporary file it names is there and no target holds its new content?
// nullopt when that cannot be told.
std::optional<bool> NotBegun(FileSystem& fs, const ParsedJournal& parsed) {
  if (parsed.entries.size() < 2 || parsed.entries[1].kind != Kind::kReplace) return false;
  for (const JournalEntry& e : parsed.entries) {
    if (e.kind != Kind::kReplace) continue;
    std::optional<bool> waiting = fs.HostEntryPresent(e.temp);
    if (!waiting) return std::nullopt;
    if (!*waiting) return false;
    std::optional<bool> done = Holds(fs, e.target, e.hash);
    if (!done) return std::nullopt;
    if (*done) return false;
  }
  return true;
}

}  // namespace

bool IsCommitTemporaryName(std::string_view name) {
  return NamePid(name, kTempSuffix).has_value();
}

bool IsCommitNoteName(std::string_view name) {
  return NamePid(name, kNoteSuffix).has_value();
}

CommitNotes CommitNotesIn(FileSystem& fs, const fs::path& folderIn) {
  const fs::path folder = Normal(folderIn);
  std::vector<fs::path> notes;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsCommitNoteName(it->path().filename().native())) notes.push_back(it->path());
  std::sort(notes.begin(), notes.end());
  CommitNotes out;
  for (const fs::path& note : notes) {
    // Is the note's change still pending? In doubt, it is. A note cut short
    // (its program stopped while writing it, before any journal) names
    // nothing: stale. (Were it damaged later, the recovery of its journal
    // would find a new content missing and refuse, not go on.)
    bool stale = false;
    std::optional<std::string> bytes =
        RegularFile(note) ? fs.ReadHostFile(note, kMaxNoteBytes) : std::nullopt;
    std::optional<fs::path> journal = bytes ? ParseNote(*bytes) : std::nullopt;
    if (bytes && !journal) stale = true;
    if (journal) {
      std::optional<bool> there = fs.HostEntryPresent(*journal);
      if (there && !*there) {
        // Gone, unless its folder is away (a drive not mounted).
        std::optional<bool> folderThere = fs.HostEntryPresent(journal->parent_path());
        stale = folderThere && *folderThere;
      } else if (there && RegularFile(*journal)) {
        // Another change's journal, written since, does not name the note.
        std::optional<std::string> text = fs.ReadHostFile(*journal, kMaxJournalBytes + 1);
        if (text) {
          ParsedJournal parsed = ParseJournal(*text);
          stale =
              parsed.complete && std::none_of(parsed.entries.begin(), parsed.entries.end(),
                                              [&](const JournalEntry& e) {
                                                return e.kind == Kind::kNote && e.target == note;
                                              });
        }
      }
    }
    std::optional<long> pid = NamePid(note.filename().native(), kNoteSuffix);
    if (stale && pid && ProcessEndedOrThis(*pid) && fs.RemoveHostFile(note)) continue;
    if (!out.pending) out = CommitNotes{true, journal ? *journal : note};
  }
  return out;
}

Commit::Commit(FileSystem& fs) : fs_(fs) {}

void Commit::Put(std::string_view dosName, bool remove, std::string bytes) {
  fs::path target = Normal(fs_.HostPath(dosName));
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
  const fs::path journalFolder = Normal(journalFolderIn);
  const fs::path journal = journalFolder / kCommitJournalName;
  const Bounds bounds = BoundsOf(fs_, journalFolder);
  for (const Entry& e : entries)
    if (!bounds.Target(e.target)) return Failed("an update may not change " + e.target.string());
  std::optional<bool> waiting = fs_.HostEntryPresent(journal);
  if (!waiting) return Failed(fs_.LastError());
  if (*waiting) return Failed("an interrupted update is still waiting in " + journal.string());

  // Names of the temporary files: this process and a number of this run.
  const std::string stem = std::string(kTempPrefix) + std::to_string(ThisProcessId()) + "-";
  uint64_t serial = std::random_device{}();
  auto fileName = [&](std::string_view suffix) {
    return stem + std::to_string(serial++) + std::string(suffix);
  };

  std::vector<JournalEntry> lines;
  std::vector<fs::path> tempFolders;
  std::vector<fs::path> targetFolders;
  std::vector<fs::path> outside;  // folders of targets outside the data folder
  for (const Entry& e : entries) {
    JournalEntry j;
    j.kind = e.remove ? Kind::kRemove : Kind::kReplace;
    j.target = e.target;
    const fs::path dir = e.target.parent_path();
    if (!e.remove) {
      j.temp = dir / fileName(kTempSuffix);
      j.hash = Fnv1aHex(e.bytes);
      AddFolder(tempFolders, dir);
    }
    AddFolder(targetFolders, dir);
    if (dir != journalFolder && dir.parent_path() != journalFolder) AddFolder(outside, dir);
    lines.push_back(std::move(j));
  }
  // Another data folder's change that is not finished claims files beside
  // RELK.SYS: this one would undo part of it, or it this one.
  for (const fs::path& dir : outside) {
    CommitNotes notes = CommitNotesIn(fs_, dir);
    if (notes.pending)
      return Failed("an interrupted update is still waiting in " + notes.journal.string());
  }
  std::vector<fs::path> notes;
  for (const fs::path& dir : outside) {
    notes.push_back(dir / fileName(kNoteSuffix));
    lines.push_back(JournalEntry{Kind::kNote, {}, notes.back(), {}});
  }
  const std::string text = EncodeJournal(journalFolder, lines);
  if (text.size() > kMaxJournalBytes) return Failed("too many files in one update");
  const fs::path journalTemp = journalFolder / fileName(kTempSuffix);

  // Before the journal is in place: on failure, remove what was written.
  std::vector<fs::path> written;
  // The message names the file being saved (not its temporary file) and
  // the system's reason, and says that nothing was changed.
  auto undo = [&](const fs::path& saving, const fs::path& stepPath) {
    std::string error =
        NothingChangedText(saving.filename().string() + ": " + ReasonOf(fs_.LastError(), stepPath));
    for (const fs::path& p : written) (void)fs_.RemoveHostFile(p);
    return Failed(std::move(error));
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].remove) continue;
    if (!fs_.WriteNewHostFile(lines[i].temp, entries[i].bytes))
      return undo(lines[i].target, lines[i].temp);
    written.push_back(lines[i].temp);
    // The content is in the temporary file now; the entry need not keep it.
    std::string().swap(entries[i].bytes);
  }
  for (const fs::path& note : notes) {
    if (!fs_.WriteNewHostFile(note, EncodeNote(journal))) return undo(journal, note);
    written.push_back(note);
    AddFolder(tempFolders, note.parent_path());
  }
  if (!fs_.WriteNewHostFile(journalTemp, text)) return undo(journal, journalTemp);
  written.push_back(journalTemp);
  for (const fs::path& dir : tempFolders)
    if (!fs_.SyncHostFolder(dir)) return undo(journal, dir);
  if (!fs_.RenameHostFile(journalTemp, journal)) return undo(journal, journalTemp);
  // The change is made; from here on a failure leaves it to the next start.
  // (Even when the journal's folder could not be synced: taking the journal
  // back then could leave it on disk without its temporary files, and its
  // removals would be carried out alone.)
  if (!fs_.SyncHostFolder(journalFolder)) return Failed(fs_.LastError(), true);
  for (const JournalEntry& j : lines) {
    if (j.kind == Kind::kNote) continue;
    bool ok = j.kind == Kind::kRemove ? fs_.RemoveHostFile(j.target)
                                      : fs_.RenameHostFile(j.temp, j.target);
    if (!ok) return Failed(fs_.LastError(), true);
  }
  for (const fs::path& dir : targetFolders)
    if (!fs_.SyncHostFolder(dir)) return Failed(fs_.LastError(), true);
  // The notes go first: every temporary file they claim is renamed now.
  for (const fs::path& note : notes)
    if (!fs_.RemoveHostFile(note)) return Failed(fs_.LastError(), true);
  if (!fs_.RemoveHostFile(journal)) return Failed(fs_.LastError(), true);
  // The journal's removal is made durable before the caller goes on: what
  // follows a commit (the void removing its keep folder) must never meet a
  // journal come back after a power cut.
  if (!fs_.SyncHostFolder(journalFolder)) return Failed(fs_.LastError(), true);
  return CommitResult{true, "", false};
}

RecoveryResult RecoverInterruptedCommit(FileSystem& fs, const fs::path& folderIn) {
  const fs::path folder = Normal(folderIn);
  const fs::path journal = folder / kCommitJournalName;
  std::optional<bool> present = fs.HostEntryPresent(journal);
  if (!present) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  if (!*present) return Outcome(RecoveryOutcome::kNone);
  // A FIFO would hold the program at the open for ever, a device do
  // anything: only a regular file is read.
  if (!RegularFile(journal))
    return Outcome(RecoveryOutcome::kFailed,
                   journal.string() + " is not a regular file. Remove it (it is not the" +
                       " journal of an update), then start the program again.");
  std::optional<std::string> bytes = fs.ReadHostFile(journal, kMaxJournalBytes + 1);
  if (!bytes) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  const ParsedJournal parsed = ParseJournal(*bytes);

  // A journal of another folder (a copy of the installation, or a moved
  // one) names that folder's files: neither finished nor taken back here.
  if (!parsed.entries.empty() && !SameFolder(parsed.entries[0].target, folder))
    return Refused(journal, journal.string() + " belongs to the data folder " +
                                parsed.entries[0].target.string() +
                                " (the installation was copied or moved while an update was" +
                                " pending): finish the update there");
  const Bounds bounds = BoundsOf(fs, folder);
  for (size_t i = 0; i < parsed.entries.size(); ++i)
    if (!bounds.Allowed(parsed.entries[i]))
      return Refused(journal, LineName(journal, i) + " names a file an update may not touch: " +
                                  DescribeEntry(parsed.entries[i]));

  if (!parsed.complete) {
    std::optional<bool> notBegun = NotBegun(fs, parsed);
    if (!notBegun) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    if (!*notBegun)
      return Refused(
          journal,
          journal.string() + " is damaged, and part of its update may have been carried" + " out");
    // The change was never made: take away its temporary files and notes.
    for (const JournalEntry& e : parsed.entries) {
      const fs::path* p = e.kind == Kind::kReplace ? &e.temp
                          : e.kind == Kind::kNote  ? &e.target
                                                   : nullptr;
      if (p && !fs.RemoveHostFile(*p)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    }
    if (!fs.RemoveHostFile(journal)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    return Outcome(RecoveryOutcome::kRolledBack);
  }

  std::vector<fs::path> folders;
  for (const JournalEntry& e : parsed.entries)
    if (e.kind == Kind::kReplace || e.kind == Kind::kRemove)
      AddFolder(folders, e.target.parent_path());
  // Every folder must be there before anything is done: a missing one (a
  // drive not mounted, a folder moved) would make its renames look done.
  for (const fs::path& dir : folders) {
    std::optional<bool> there = fs.HostEntryPresent(dir);
    if (!there) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    if (!*there)
      return Outcome(RecoveryOutcome::kFailed, "the folder " + dir.string() + " is not there");
  }
  // Each new content must be there, in its temporary file or already in
  // its target, before any step is done.
  std::vector<bool> toRename(parsed.entries.size(), false);
  for (size_t i = 0; i < parsed.entries.size(); ++i) {
    const JournalEntry& e = parsed.entries[i];
    if (e.kind != Kind::kReplace) continue;
    std::optional<bool> inTemp = Holds(fs, e.temp, e.hash);
    if (!inTemp) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    toRename[i] = *inTemp;
    if (*inTemp) continue;
    std::optional<bool> inTarget = Holds(fs, e.target, e.hash);
    if (!inTarget) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
    if (!*inTarget)
      return Refused(journal, "the new content of " + e.target.string() + " that the update of " +
                                  journal.string() +
                                  " was to put in place is not there (neither in " +
                                  e.temp.string() + " nor in the file)");
  }
  for (size_t i = 0; i < parsed.entries.size(); ++i) {
    const JournalEntry& e = parsed.entries[i];
    bool ok = true;
    if (e.kind == Kind::kRemove) ok = fs.RemoveHostFile(e.target);
    if (toRename[i]) ok = fs.RenameHostFile(e.temp, e.target);
    if (!ok) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  }
  for (const fs::path& dir : folders)
    if (!fs.SyncHostFolder(dir)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  for (const JournalEntry& e : parsed.entries)
    if (e.kind == Kind::kNote && !fs.RemoveHostFile(e.target))
      return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  if (!fs.RemoveHostFile(journal)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  if (!fs.SyncHostFolder(folder)) return Outcome(RecoveryOutcome::kFailed, fs.LastError());
  return Outcome(RecoveryOutcome::kFinished);
}

}  // namespace relk
