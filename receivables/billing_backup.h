// Keep and void. A billing keeps the previous version of every file its
// commit replaces in the folder NAME.BAK of the data folder (the backup
// before the billing), with a list of them, KEPT.LST. The void of the last
// billing puts those versions back in one commit, removes NAME.REG,
// NAME.BSM, NAME.STM and NAME.PST and the kept copies, and adds a VOIDED
// line to the billing history.
//
// KEPT.LST holds one line per file of the billing commit, CR LF ended:
//   "KEPT <bare name> <hash>"  the file was there: its old version is in
//                              NAME.BAK under the same bare name
//   "MADE <bare name> <hash>"  the file was not there: the void removes it
// where <hash> is the 16-hex-digit FNV-1a hash of what the billing wrote.
// The bare name is the file's DOS name without the data path prefix;
// "RELK.SYS" names the system file in the current folder. The void is
// offered only while every one of these files still holds what the billing
// wrote: nothing posted, entered, reversed or maintained since.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

inline constexpr std::string_view kKeptListName = "KEPT.LST";

// prefix + NAME.BAK\ : the prefix of the keep folder's files.
std::string KeepFolderPrefix(std::string_view prefix, std::string_view name);

// The 64-bit FNV-1a hash of the bytes, as 16 hex digits (capitals).
std::string ContentHash(std::string_view bytes);

struct KeptFile {
  std::string bareName;  // "CUSTOMER.MAS", "MARCH.TRN", "RELK.SYS"
  bool existed = false;  // KEPT (true) or MADE (false)
  std::string hash;      // of what the billing wrote
};
std::string FormatKeptList(const std::vector<KeptFile>& files);
// nullopt when a line is not a KEPT or MADE line.
std::optional<std::vector<KeptFile>> ParseKeptList(std::string_view bytes);

// Is the void of the last billing offered, and why not?
struct VoidOffer {
  bool offered = false;
  std::string name;    // the last standing billing's NAME
  std::string date;    // its date, YYMMDD
  std::string reason;  // when not offered: why (for a notice)
};
VoidOffer CheckVoid(const FileSystem& fs, std::string_view prefix);

struct [[nodiscard]] VoidResult {
  bool ok = false;
  std::string error;     // not offered (CheckVoid's reason) or the commit failed
  bool pending = false;  // the commit stopped part way; see CommitResult
  std::string name;      // the billing voided
  explicit operator bool() const { return ok; }
};
// Voids the last billing in one commit (today: YYMMDD, for the history
// line). Afterwards RELK.SYS holds the old last statement number: load it
// again.
VoidResult VoidLastBilling(FileSystem& fs, std::string_view prefix, std::string_view today);

}  // namespace relk
