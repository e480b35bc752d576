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
// "RELK.SYS" names the system file in the current folder; no other name
// may reach outside the data folder. The void is made only while every one
// of these files still holds what the billing wrote: nothing posted,
// entered, reversed or maintained since (see VoidCheck).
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

// Can a kept list name the file? Only the bare name of a file of the data
// folder (NAME or NAME.EXT, each part a safe name part) or RELK.SYS: the
// data folder may sit on a shared drive, and a list written there must not
// make the void reach beyond it.
bool IsKeptFileName(std::string_view bareName);

struct KeptListRead {
  std::vector<KeptFile> files;
  int badLine = 0;      // the number (from 1) of the first line that cannot be used
  std::string badText;  // that line as it stands
  bool ok() const { return badLine == 0; }
};
// A line that cannot be used: not a KEPT or MADE line, no 16-digit hash,
// a name that IsKeptFileName refuses, or RELK.SYS as made by the billing
// (the void would remove it).
KeptListRead ReadKeptList(std::string_view bytes);
// The files, or nullopt when a line cannot be used.
std::optional<std::vector<KeptFile>> ParseKeptList(std::string_view bytes);

// Is the void of the last billing offered, and why not?
struct VoidOffer {
  bool offered = false;
  std::string name;    // the last standing billing's NAME
  std::string date;    // its date, YYMMDD
  std::string reason;  // when not offered: why (for a notice)
};
enum class VoidCheck {
  // Every file of the billing hashed against the kept list: before the
  // void itself, so that a change that left a file's length and time as
  // they were is still found before anything is put back.
  kContents,
  // For the menu, which decides at every redraw: no file of the billing is
  // read. Each must be there and must not have been written after the
  // billing's commit put its last entry into the keep folder (the folder's
  // modification time, or the kept list's where that is later): anything
  // that writes a file later (an entry, a posting, a maintenance program)
  // leaves a later time.
  kStamps,
};
VoidOffer CheckVoid(const FileSystem& fs, std::string_view prefix,
                    VoidCheck how = VoidCheck::kContents);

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
