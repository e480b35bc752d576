#include "common/picker.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/editor.h"
#include "common/file_names.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/transaction_file.h"

namespace relk {
namespace {

constexpr int kPromptRow = 7;
constexpr int kPromptCol = 5;
constexpr int kNameWidth = 8;
constexpr int kMessageCol = 15;
constexpr int kHeadingRow = 9;
constexpr int kFirstListRow = 11;
constexpr int kLastListRow = 23;
constexpr int kListCols[4] = {12, 28, 44, 60};
constexpr size_t kNamesPerPage = (kLastListRow - kFirstListRow + 1) * 4;
constexpr std::string_view kMoreText = "-- more --";

// The name as typed, cleaned: blanks at both ends go, capitals, a typed
// extension is dropped, and no blank is left inside.
std::string CleanName(std::string_view typed) {
  std::string name = ToUpper(TrimBlanks(typed));
  name = name.substr(0, name.find('.'));
  return RemoveBlanks(name);
}

// Characters that cannot stand in a DOS file name. A name holding one (a
// folder separator or a drive among them) would reach outside the data
// folder; it is treated as a file that does not exist.
bool IsFileName(std::string_view name) {
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// The names of the data files of the kind, four to a row from row 11. Only
// names that can be typed at the prompt (DOS names of up to eight
// characters) are listed. A page holds rows 11 to 23, so that the names stay
// clear of "ESC to EXIT" on row 24 and of the pause on row 25. A listing
// longer than a page pauses with "-- more --" on row 25; any key shows the
// next page in the same place under the heading, and Escape stops the
// listing there. The last page shown stays under the prompt.
void ShowListing(Context& ctx, const PickRequest& request) {
  ctx.con.TextMode();
  UseBox(ctx);
  ctx.con.PrintAt(kHeadingRow, CentreColumn(request.heading), request.heading);
  std::vector<std::string> names;
  for (std::string& name : ctx.fs.List(ctx.settings.dataPrefix, request.extension)) {
    if (name.empty() || name.size() > kNameWidth || !IsFileName(name) ||
        name.find(' ') != std::string::npos)
      continue;
    names.push_back(std::move(name));
  }
  const std::string blankRow(kCols, ' ');
  for (size_t first = 0; first < names.size(); first += kNamesPerPage) {
    if (first > 0) {
      UseHeading(ctx);
      for (int row = kFirstListRow; row <= kRows; ++row) ctx.con.PrintAt(row, 1, blankRow);
    }
    UsePlaceholder(ctx);
    const size_t end = std::min(names.size(), first + kNamesPerPage);
    for (size_t i = first; i < end; ++i) {
      const int shown = static_cast<int>(i - first);
      ctx.con.PrintAt(kFirstListRow + shown / 4, kListCols[shown % 4], PadTo(names[i], kNameWidth));
    }
    if (end == names.size()) break;
    PauseLine(ctx, kMoreText);
    if (ctx.escape) {
      UseHeading(ctx);
      ctx.con.PrintAt(kRows, 1, blankRow);
      break;
    }
  }
  UseHeading(ctx);
}

// A refused name. The programs of the reports and utilities (and category
// maintenance) clear the screen, sound the bell, show the message on row 7
// (its reason on row 9) and wait for a key. The receivables and customer
// programs show the message as a row-1 notice (the bell, a key), its reason
// centred on row 2 while the notice waits. Either way the picker's screen is
// then drawn again from a cleared screen, so nothing of the refusal stays.
void ShowProblem(Context& ctx, std::string_view message, std::string_view reason = "") {
  if (ctx.traits.pickerRefusesWithNotice) {
    if (!reason.empty()) {
      UseText(ctx);
      PrintCentred(ctx, 2, reason.substr(0, kCols - 2));
    }
    ShowNotice(ctx, message);
    return;
  }
  ctx.con.Cls();
  Bell(ctx);
  ctx.con.PrintAt(kPromptRow, kMessageCol, message);
  if (!reason.empty()) ctx.con.PrintAt(kPromptRow + 2, kMessageCol, reason);
  WaitKey(ctx);
}

}  // namespace

std::optional<PickResult> PickDataFile(Context& ctx, const PickRequest& request) {
  const int answerCol = static_cast<int>(request.prompt.size()) + kPromptCol;
  for (;;) {
    UseHeading(ctx);
    ctx.con.Cls();
    std::string name;
    for (;;) {
      if (ctx.traits.pickerBlanksPromptRow)
        ctx.con.PrintAt(kPromptRow, kPromptCol, std::string(request.prompt.size() + 6, ' '));
      ctx.con.PrintAt(kPromptRow, kPromptCol, request.prompt);
      const std::string exitText = "ESC to EXIT";
      PrintCentred(ctx, 24, exitText);
      std::string typed = EnterText(ctx, kPromptRow, answerCol, kNameWidth);
      if (ctx.escape) return std::nullopt;
      if (typed.empty()) {
        ShowListing(ctx, request);
        continue;
      }
      name = CleanName(typed);
      if (!name.empty()) break;
    }
    ShowField(ctx, kPromptRow, answerCol, kNameWidth, name);
    const std::string fullName = ctx.settings.dataPrefix + name + "." + request.extension;

    const bool valid = IsSafeNamePart(name);
    // A folder, FIFO or device of that name cannot be opened as a data file.
    if (valid && ctx.fs.NotRegularFile(fullName)) {
      ShowProblem(ctx, "File Cannot Be Opened!  Key to CONTINUE ...", ctx.fs.LastError());
      continue;
    }
    if (!valid || (!request.missingAllowed && !ctx.fs.Exists(fullName))) {
      if (valid && request.namesMissingFile)
        ShowProblem(ctx, name + "." + request.extension + " Does Not Exist  Key to CONTINUE ...");
      else
        ShowProblem(ctx, ctx.traits.pickerNotFound);
      continue;
    }
    // The count as found by opening for appending: a new file is created
    // here, empty. A file that may only be read (a report's or a merge
    // source) and cannot be opened for appending is measured as it is.
    std::optional<uint64_t> length = ctx.fs.LengthForAppend(fullName);
    if (!length && !request.missingAllowed) length = ctx.fs.Length(fullName);
    if (!length) {
      ShowProblem(ctx, "File Cannot Be Opened!  Key to CONTINUE ...");
      continue;
    }
    double count = RecordCountOf(*length, request.recordLength);
    if (count > kMaxRecords) {
      ShowProblem(ctx, "File Too Large (over 32767 records)!  Key to CONTINUE ...");
      continue;
    }
    return PickResult{fullName, static_cast<int>(count)};
  }
}

namespace picks {

PickRequest TransactionReport() {
  return {"Name of Transaction Data File (ENTER for Directory): ",
          "DIRECTORY OF TRANSACTION DATA FILES", "TRN", kTransactionRecordLength, false};
}
PickRequest BillingRegister() {
  return {"Name of Billing Register File (ENTER for Directory): ",
          "DIRECTORY OF BILLING REGISTER FILES", "REG", kRegisterRecordLength, false};
}
PickRequest BillingSummary() {
  return {"Name of Billing Summary File (ENTER for Directory): ",
          "DIRECTORY OF BILLING SUMMARY FILES", "BSM", kBillingSummaryRecordLength, false};
}
PickRequest MergeDestination() {
  return {"Name of Destination File (ENTER for Directory): ", "DIRECTORY OF TRANSACTION FILES",
          "TRN", kTransactionRecordLength, true};
}
PickRequest MergeSource() {
  return {"Name of File to append (ENTER for Directory): ", "DIRECTORY OF TRANSACTION FILES", "TRN",
          kTransactionRecordLength, false};
}
PickRequest LabelFile() {
  // Label files are text; the count is not used, so the utility program's
  // transaction record length serves.
  return {"Name of Label File (ENTER for Directory): ", "DIRECTORY OF MAILING LABEL FILES", "LBL",
          kTransactionRecordLength, false};
}
PickRequest ExportTransactions() {
  return {"Name of Transaction File (ENTER for Directory): ", "DIRECTORY OF TRANSACTION FILES",
          "TRN", kTransactionRecordLength, false};
}

}  // namespace picks
}  // namespace relk
