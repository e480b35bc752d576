// The close of the year: RELK.SUM is kept as RELKyy.SUM and as YTDyy.BSM
// (report 5 prints the closed year from it) and replaced by zeros; the list
// of every customer's YTD and its total goes into the print stream file
// YTDyy.STM; every YTD becomes 0; optionally the category totals are
// cleared. One commit, with a CLOSED line in the billing history.
#pragma once

#include <string>
#include <string_view>

#include "common/system_file.h"
#include "receivables/billing_history.h"

namespace relk {

// The two-digit year offered: that of the last standing billing, else that
// of today (YYMMDD).
std::string DefaultCloseYear(const BillingHistory& h, std::string_view today);

// The files of the closed year yy (full DOS names).
std::string ClosedSummaryName(std::string_view prefix, std::string_view yy);     // RELKyy.SUM
std::string ClosedYtdSummaryName(std::string_view prefix, std::string_view yy);  // YTDyy.BSM
std::string YtdListName(std::string_view prefix, std::string_view yy);           // YTDyy.STM

enum class CloseRefusal {
  kNone,
  kBadYear,      // not two digits
  kClosed,       // RELKyy.SUM exists: the year was closed
  kFilesExist,   // YTDyy.BSM or YTDyy.STM exists (never replaced)
  kLogNotEmpty,  // transactions posted and not billed
  kFailed,       // a file could not be read or the commit failed (error)
};
struct [[nodiscard]] CloseCheck {
  CloseRefusal refusal = CloseRefusal::kNone;
  std::string message;  // for a notice, when refused
  explicit operator bool() const { return refusal == CloseRefusal::kNone; }
};
CloseCheck CheckCloseYear(const FileSystem& fs, std::string_view prefix, std::string_view yy);

struct CloseRequest {
  std::string yy;  // the year closed, two digits
  bool clearCategories =
      false;  // TOTAL, QUANTITY, USED of every category, SUMAMOUNT of every summary category
  std::string today;  // YYMMDD, for the list's heading and the history line
};

struct [[nodiscard]] CloseResult {
  CloseCheck check;
  bool ok = false;
  std::string error;
  bool pending = false;  // the commit stopped part way; see CommitResult
  int customers = 0;
  double ytdTotal = 0;
  std::string list;  // YTDyy.STM as written, for the printer stream
  explicit operator bool() const { return ok; }
};
// Checks again, then closes the year in one commit; refused, with nothing
// written, when a customer's YTD is damaged (damaged_amounts.h).
CloseResult CloseYear(FileSystem& fs, std::string_view prefix, const SystemRecord& sys,
                      const CloseRequest& request);

}  // namespace relk
