// Data file merging: appends the records of one transaction file to the end
// of another, byte for byte, as many times as the operator asks in one
// dialogue with the same destination.
#include <optional>
#include <string>

#include "common/codec.h"
#include "common/editor.h"
#include "common/picker.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "common/transaction_file.h"
#include "utility/functions.h"

namespace relk {
namespace {

constexpr size_t kLength = kTransactionRecordLength;

// The first count records of a file, as the record file reads them (a
// partial last record that counts is completed blank); nullopt when the file
// cannot be read or holds fewer records now.
std::optional<RecordSet> FirstRecords(TransactionFile& file, int count) {
  if (count <= 0) return RecordSet(kLength);
  ReadAllResult all = file.Records().ReadAllRecords();
  if (!all.ok() || all.records.Count() < count) return std::nullopt;
  all.records.MutableBytes().resize(static_cast<size_t>(count) * kLength);
  return std::move(all.records);
}

// The confirmation: "Y" to append, "N" for another file to append. Any other answer,
// Escape included, shows the screen again.
bool ConfirmAppend(Context& ctx, const std::string& source, const std::string& destination) {
  for (;;) {
    UseHeading(ctx);
    ctx.con.Cls();
    std::string first = "Append " + source;
    PrintCentred(ctx, 7, first);
    ctx.con.PrintAt(8, 39, "to");
    std::string last = destination + " (Y or N): ";
    PrintCentred(ctx, 9, last);
    ctx.con.ShowCursor(true);
    std::string answer = ToUpper(EditTextAtCursor(ctx, 1, "Y"));
    if (ctx.escape) continue;
    if (answer == "Y") return true;
    if (answer == "N") return false;
  }
}

struct AppendOutcome {
  bool merged = false;
  std::string problem;  // why nothing was appended
};

// The append: the destination is counted afresh, so earlier appends of the
// dialogue are included; the source's records counted when it was picked
// are copied once (a file appended to itself is doubled, once). The new
// destination is built whole and replaces the old one in one step, so a
// failed write leaves it as it was.
AppendOutcome Append(Context& ctx, const PickResult& destination, const PickResult& source) {
  TransactionFile dest(ctx.fs, destination.fullName);
  TransactionFile src(ctx.fs, source.fullName);
  // Counted as the picker found it, by opening for appending: a destination
  // that has gone meanwhile starts empty again. One that is there but cannot
  // be measured is left alone rather than replaced by the appended records.
  CountResult d = dest.CountCreating();
  if (!d.ok()) return {false, CountProblem(d, destination.fullName) + "."};
  int destCount = d.count;
  if (destCount + source.count > kMaxRecords) {
    return {false,
            "The destination would hold more than " + std::to_string(kMaxRecords) + " records."};
  }
  if (source.count == 0) return {true, ""};
  auto appended = FirstRecords(src, source.count);
  if (!appended) return {false, "The file to append could not be read."};
  std::optional<RecordSet> whole = FirstRecords(dest, destCount);
  if (!whole) return {false, "The destination file could not be read."};
  whole->MutableBytes() += appended->Bytes();
  if (!dest.Records().ReplaceAllRecords(*whole)) {
    return {false, "The destination file could not be written."};
  }
  return {true, ""};
}

// The outcome and "Merge another". True for another file to append.
bool ReportAndAskAgain(Context& ctx, const AppendOutcome& outcome) {
  UseHeading(ctx);
  ctx.con.Cls();
  if (outcome.merged) {
    ctx.con.PrintAt(7, 10, "Files Merged ... ");
  } else {
    Bell(ctx);
    ctx.con.PrintAt(7, 10, "Files Not Merged ... ");
    ctx.con.PrintAt(8, 10, outcome.problem);
  }
  ctx.con.PrintAt(9, 10, "Merge another (Y or N): ");
  ctx.con.ShowCursor(true);
  std::string answer = EditTextAtCursor(ctx, 1, "N");
  return !ctx.escape && ToUpper(answer) == "Y";
}

}  // namespace

void MergeDataFiles(Context& ctx) {
  LoadSystemFile(ctx);
  UseHeading(ctx);
  ctx.con.Cls();
  auto destination = PickDataFile(ctx, picks::MergeDestination());
  if (!destination) return;
  for (;;) {
    auto source = PickDataFile(ctx, picks::MergeSource());
    if (!source) return;
    if (!ConfirmAppend(ctx, source->fullName, destination->fullName)) continue;
    if (!ReportAndAskAgain(ctx, Append(ctx, *destination, *source))) return;
  }
}

}  // namespace relk
