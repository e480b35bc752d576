#include "common/picker.h"

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/editor.h"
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
constexpr int kListCols[4] = {12, 28, 44, 60};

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

// The names of the data files of the kind, four to a row from row 11. A
// listing longer than the screen goes on to row 25; the names after that
// are not shown. Only names that can be typed at the prompt (DOS names of
// up to eight characters) are listed.
void ShowListing(Context& ctx, const PickRequest& request) {
  ctx.con.TextMode();
  UseBox(ctx);
  ctx.con.PrintAt(kHeadingRow, CentreColumn(request.heading), request.heading);
  UsePlaceholder(ctx);
  int shown = 0;
  for (const std::string& name : ctx.fs.List(ctx.settings.dataPrefix, request.extension)) {
    if (name.empty() || name.size() > kNameWidth || !IsFileName(name) ||
        name.find(' ') != std::string::npos)
      continue;
    int row = kFirstListRow + shown / 4;
    if (row > kRows) break;
    ctx.con.PrintAt(row, kListCols[shown % 4], PadTo(name, kNameWidth));
    ++shown;
  }
  UseHeading(ctx);
}

// A cleared screen, the bell, a message on row 7 and a key.
void ShowProblem(Context& ctx, std::string_view message) {
  ctx.con.Cls();
  Bell(ctx);
  ctx.con.PrintAt(kPromptRow, kMessageCol, message);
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

    const bool valid = IsFileName(name);
    if (!valid || (!request.missingAllowed && !ctx.fs.Exists(fullName))) {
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
