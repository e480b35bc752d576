#include "receivables/billing_backup.h"

#include <cstdio>

#include "common/codec.h"
#include "common/commit.h"
#include "common/data_folder.h"
#include "common/system_file.h"
#include "receivables/billing.h"
#include "receivables/billing_history.h"
#include "receivables/posting_log.h"

namespace relk {

std::string KeepFolderPrefix(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + std::string(name) + ".BAK\\";
}

std::string ContentHash(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(h));
  return text;
}

std::string FormatKeptList(const std::vector<KeptFile>& files) {
  std::string out;
  for (const KeptFile& f : files)
    out += std::string(f.existed ? "KEPT " : "MADE ") + f.bareName + " " + f.hash + "\r\n";
  return out;
}

std::optional<std::vector<KeptFile>> ParseKeptList(std::string_view bytes) {
  std::vector<KeptFile> files;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      const size_t a = line.find(' ');
      const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
      if (b == std::string_view::npos) return std::nullopt;
      KeptFile f;
      std::string_view kind = line.substr(0, a);
      if (kind != "KEPT" && kind != "MADE") return std::nullopt;
      f.existed = kind == "KEPT";
      f.bareName = std::string(line.substr(a + 1, b - a - 1));
      f.hash = std::string(line.substr(b + 1));
      if (f.bareName.empty() || f.hash.size() != 16) return std::nullopt;
      files.push_back(std::move(f));
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return files;
}

namespace {

// The file a kept entry stands for.
std::string TargetOf(std::string_view prefix, const KeptFile& f) {
  if (f.bareName == kSystemFileName) return std::string(kSystemFileName);
  return std::string(prefix) + f.bareName;
}

struct VoidState {
  VoidOffer offer;
  HistoryRead history;
  HistoryEntry billing;
  std::vector<KeptFile> kept;
};

VoidState Examine(const FileSystem& fs, std::string_view prefix) {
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
  s.offer.name = last->name;
  s.offer.date = last->date;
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
  std::optional<std::string> list = fs.ReadAll(keep + std::string(kKeptListName));
  std::optional<std::vector<KeptFile>> kept;
  if (list) kept = ParseKeptList(*list);
  if (!kept) {
    s.offer.reason = "The Files Kept Before Billing " + last->name + " Are Not There";
    return s;
  }
  for (const KeptFile& f : *kept) {
    // RELK.SYS keeps its other settings; only its statement number goes back.
    if (f.bareName == kSystemFileName) continue;
    const std::string target = TargetOf(prefix, f);
    std::optional<std::string> now = fs.ReadAll(target);
    if (!now || ContentHash(*now) != f.hash) {
      s.offer.reason = target + " Has Changed Since Billing " + last->name;
      return s;
    }
    if (f.existed && !fs.Present(keep + f.bareName)) {
      s.offer.reason = "The Kept Copy of " + f.bareName + " Is Not There";
      return s;
    }
  }
  s.kept = std::move(*kept);
  s.offer.offered = true;
  return s;
}

}  // namespace

VoidOffer CheckVoid(const FileSystem& fs, std::string_view prefix) {
  return Examine(fs, prefix).offer;
}

VoidResult VoidLastBilling(FileSystem& fs, std::string_view prefix, std::string_view today) {
  VoidResult r;
  VoidState s = Examine(fs, prefix);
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
      if (!now || now->size() < kSystemRecordLength || old->size() < kSystemRecordLength) {
        r.error = std::string(kSystemFileName) + " cannot be read";
        return r;
      }
      Put(*now, system_layout::LASTSTMT, Get(*old, system_layout::LASTSTMT));
      commit.Replace(target, std::move(*now));
    } else {
      commit.Replace(target, std::move(*old));
    }
    commit.Remove(keep + f.bareName);
  }
  commit.Remove(keep + std::string(kKeptListName));
  HistoryEntry line = s.billing;
  line.kind = HistoryKind::kVoided;
  line.written = std::string(today);
  std::string hst = s.history.bytes;
  if (!hst.empty() && hst.back() != '\n') hst += "\r\n";
  hst += FormatHistoryLine(line) + "\r\n";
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
