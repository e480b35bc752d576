/*
 * Decides whether the last billing can be undone, and undoes it from the copies in its keep
 * folder. CheckVoid and VoidLastBilling both run Examine, which reads the history, the posting log
 * and the kept list in that order and stops at the first obstacle. CheckVoid hands back only the
 * verdict; VoidLastBilling insists on the comparison by contents and then turns the kept entries
 * into steps of one commit. FormatKeptList and ReadKeptList share one line format, so a change to
 * one needs the same change in the other.
 */
#include "receivables/billing_backup.h"

#include <algorithm>
#include <cctype>

#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "common/file_names.h"
#include "common/hash.h"
#include "common/system_file.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "receivables/posting_log.h"

namespace relk {

std::string KeepFolderPrefix(std::string_view prefix, std::string_view name) {
  // The result ends in a backslash so that a bare file name can be added directly; code that needs
  // the folder itself cuts that last character off.
  return std::string(prefix) + std::string(name) + ".BAK\\";
}

std::string ContentHash(std::string_view bytes) {
  // The kept list writes the hash in capitals.
  std::string text = Fnv1aHex(bytes);
  // Examine compares hashes as plain text, so the case has to agree with the list. The cast is
  // there because toupper does not accept negative char values.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string FormatKeptList(const std::vector<KeptFile>& files) {
  std::string out;
  for (const KeptFile& f : files)
    out += std::string(f.existed ? "KEPT " : "MADE ") + f.bareName + " " + f.hash + "\r\n";
  return out;
}

bool IsKeptFileName(std::string_view bareName) {
  return bareName == kSystemFileName || IsSafeBareFileName(bareName);
}

KeptListRead ReadKeptList(std::string_view bytes) {
  KeptListRead r;
  // Empty lines are skipped but still counted, so badLine is the line's true place in the file.
  for (int number = 1; !bytes.empty(); ++number) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      // In "KEPT CUSTOMER.MAS 0123456789ABCDEF" a is 4 and b is 17: the name is the 12 characters
      // from 5, the hash everything from 18. A trailing blank would make the hash 17 long and the
      // line unusable.
      const size_t a = line.find(' ');
      const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
      KeptFile f;
      const std::string_view kind = line.substr(0, a);
      if (b != std::string_view::npos) {
        f.existed = kind == "KEPT";
        f.bareName = std::string(line.substr(a + 1, b - a - 1));
        f.hash = std::string(line.substr(b + 1));
      }
      if (b == std::string_view::npos || (kind != "KEPT" && kind != "MADE") ||
          f.hash.size() != 16 || !IsKeptFileName(f.bareName) ||
          (!f.existed && f.bareName == kSystemFileName)) {
        // One bad line spoils the whole list; the entries read so far are dropped so that no
        // caller can act on half of it.
        r.files.clear();
        r.badLine = number;
        r.badText = std::string(line);
        return r;
      }
      r.files.push_back(std::move(f));
    }
    // A last line without LF must leave here: npos + 1 wraps to 0, so nothing would be removed and
    // the loop would not end.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return r;
}

std::optional<std::vector<KeptFile>> ParseKeptList(std::string_view bytes) {
  KeptListRead r = ReadKeptList(bytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.files);
}

namespace {

// The file a kept entry stands for.
std::string TargetOf(std::string_view prefix, const KeptFile& f) {
  if (f.bareName == kSystemFileName) return std::string(kSystemFileName);
  return std::string(prefix) + f.bareName;
}

// What Examine found. kept is filled only when the void is offered; the history is carried along
// because the void adds its line to those bytes.
struct VoidState {
  VoidOffer offer;
  HistoryRead history;
  HistoryEntry billing;
  std::vector<KeptFile> kept;
};

VoidState Examine(const FileSystem& fs, std::string_view prefix, VoidCheck how) {
  VoidState s;
  s.history = ReadBillingHistory(fs, prefix);
  if (!s.history.ok) {
    s.offer.reason = s.history.error;
    return s;
  }
  std::optional<HistoryEntry> last = s.history.history.LastBilling();
  if (!last) {
    s.offer.reason = "There Is No Billing to Void";
    return s;
  }
  s.billing = *last;
  // Set before the remaining checks, so that a later refusal still carries the billing's name and
  // date.
  s.offer.name = last->name;
  s.offer.date = last->date;
  // The name makes the keep folder's name: a history line is no more
  // trusted than a kept list.
  if (last->name.size() > 8 || !IsSafeNamePart(last->name)) {
    s.offer.reason = "The Billing Name " + last->name + " in " + std::string(kBillingHistoryName) +
                     " Cannot Be Used for a File";
    return s;
  }
  PostingLogRead log = ReadPostingLog(fs, prefix);
  if (!log.ok) {
    s.offer.reason = log.error;
    return s;
  }
  if (log.Count() > 0) {
    s.offer.reason = "Transactions Have Been Posted Since the Last Billing";
    return s;
  }
  const std::string keep = KeepFolderPrefix(prefix, last->name);
  const std::string listName = keep + std::string(kKeptListName);
  std::optional<std::string> list = fs.ReadAll(listName);
  // The moment the billing's commit was done with its files: the last of
  // its renames into the keep folder, or the writing of the kept list, the
  // last file the billing writes (on a file system that does not keep a
  // folder's time).
  std::optional<int64_t> billed;
  if (how == VoidCheck::kStamps) {
    std::optional<FileStamp> folder =
        fs.HostFileStamp(fs.HostPath(keep.substr(0, keep.size() - 1)));
    std::optional<FileStamp> written = fs.HostFileStamp(fs.HostPath(listName));
    // With a folder time of 100 and a list time of 120, billed is 120: a file stamped 120 passes,
    // one stamped 121 does not. If either stamp is missing, billed stays empty and the void is
    // refused below.
    if (folder && written) billed = std::max(folder->modifiedNs, written->modifiedNs);
  }
  if (!list || (how == VoidCheck::kStamps && !billed)) {
    s.offer.reason = "The Files Kept Before Billing " + last->name + " Are Not There";
    return s;
  }
  KeptListRead read = ReadKeptList(*list);
  if (!read.ok()) {
    s.offer.reason = "Line " + std::to_string(read.badLine) + " of " + listName +
                     " Cannot Be Used: " + read.badText;
    return s;
  }
  // MADE entries are checked like KEPT ones, since the void will remove those files. For RELK.SYS
  // not even the kept copy is looked for here; VoidLastBilling finds out when it reads it.
  for (const KeptFile& f : read.files) {
    // RELK.SYS keeps its other settings; only its statement number goes back.
    if (f.bareName == kSystemFileName) continue;
    const std::string target = TargetOf(prefix, f);
    bool same = false;
    if (how == VoidCheck::kStamps) {
      std::optional<FileStamp> now = fs.HostFileStamp(fs.HostPath(target));
      same = now && now->modifiedNs <= *billed;
    } else {
      std::optional<std::string> now = fs.ReadAll(target);
      same = now && ContentHash(*now) == f.hash;
    }
    // A file that is gone yields neither stamp nor contents, so it too is reported as changed.
    if (!same) {
      s.offer.reason = target + " Has Changed Since Billing " + last->name;
      return s;
    }
    if (f.existed && !fs.Present(keep + f.bareName)) {
      s.offer.reason = "The Kept Copy of " + f.bareName + " Is Not There";
      return s;
    }
  }
  s.kept = std::move(read.files);
  s.offer.offered = true;
  return s;
}

}  // namespace

VoidOffer CheckVoid(const FileSystem& fs, std::string_view prefix, VoidCheck how) {
  return Examine(fs, prefix, how).offer;
}

// Examines again by contents, whatever an earlier check by stamps said. The returns for files that
// cannot be read all come before commit.Run.
VoidResult VoidLastBilling(FileSystem& fs, std::string_view prefix, std::string_view today) {
  VoidResult r;
  VoidState s = Examine(fs, prefix, VoidCheck::kContents);
  r.name = s.offer.name;
  if (!s.offer.offered) {
    r.error = s.offer.reason;
    return r;
  }
  const std::string keep = KeepFolderPrefix(prefix, s.billing.name);
  Commit commit(fs);
  for (const KeptFile& f : s.kept) {
    const std::string target = TargetOf(prefix, f);
    if (!f.existed) {
      commit.Remove(target);
      continue;
    }
    std::optional<std::string> old = fs.ReadAll(keep + f.bareName);
    if (!old) {
      r.error = keep + f.bareName + " cannot be read";
      return r;
    }
    if (f.bareName == kSystemFileName) {
      std::optional<std::string> now = fs.ReadAll(kSystemFileName);
      // Both records must have their full length before a field is taken from one and put into the
      // other.
      if (!now || now->size() < kSystemRecordLength || old->size() < kSystemRecordLength) {
        r.error = std::string(kSystemFileName) + " cannot be read";
        return r;
      }
      // If the kept copy says 100 and the current file 120, the current file is written back with
      // 100 and its other fields as they are now.
      Put(*now, system_layout::LASTSTMT, Get(*old, system_layout::LASTSTMT));
      commit.Replace(target, std::move(*now));
    } else {
      commit.Replace(target, std::move(*old));
    }
    commit.Remove(keep + f.bareName);
  }
  // With the copies and the list gone, the folder is empty and can be removed after the commit.
  commit.Remove(keep + std::string(kKeptListName));
  HistoryEntry line = s.billing;
  // Name, date and figures stay those of the billing. The name matters most: the history pairs a
  // VOIDED line with its billing by name alone.
  line.kind = HistoryKind::kVoided;
  line.written = std::string(today);
  // Built on the bytes as read, not on the parsed entries, so lines the parser skipped are
  // preserved.
  std::string hst = WithHistoryLine(s.history.bytes, line);
  commit.Replace(std::string(prefix) + std::string(kBillingHistoryName), std::move(hst));
  CommitResult done = commit.Run(DataFolderOf(fs, prefix));
  if (!done) {
    r.error = done.error;
    r.pending = done.pending;
    return r;
  }
  // The emptied folder goes too; one that cannot go is only left behind.
  (void)fs.RemoveHostFolder(fs.HostPath(keep.substr(0, keep.size() - 1)));
  r.ok = true;
  return r;
}

}  // namespace relk
