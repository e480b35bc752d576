// Data export: writes the transaction categories, the customer master file
// or a transaction file as a text file for other programs, in one of three
// formats. The source is only read; the export file is built in memory and
// replaces a file of the same name in one step.
#include <optional>
#include <string>

#include "common/codec.h"
#include "common/editor.h"
#include "common/file_names.h"
#include "common/picker.h"
#include "common/screen.h"
#include "common/system_file.h"
#include "utility/export_format.h"
#include "utility/functions.h"

namespace relk {
namespace {

enum class Source { kCategories = 1, kCustomers = 2, kTransactions = 3 };

// The message screen: the message with the bell on row 9, the wait on row
// 10, both centred.
void ShowMessage(Context& ctx, std::string_view message) {
  UseHeading(ctx);
  ctx.con.Cls();
  ctx.con.Locate(9, CentreColumn(message));
  Bell(ctx);
  ctx.con.Print(message);
  std::string_view wait = "Depress KEY to continue ...";
  PrintCentred(ctx, 10, wait);
  ctx.con.ShowCursor(true);
  WaitKey(ctx);
}

// The export menu. nullopt for "0" or Escape.
std::optional<Source> ExportMenu(Context& ctx) {
  LoadSystemFile(ctx);
  StartScreen(ctx, ctx.colours.heading);
  DrawBlockBox(ctx, 8, 15, 25, 54);
  UseHeading(ctx);
  std::string_view title = "EXPORT MENU";
  PrintCentred(ctx, 7, title);
  ctx.con.PrintAt(10, 27, "0 - Exit");
  ctx.con.PrintAt(11, 27, "1 - Transaction Categories");
  ctx.con.PrintAt(12, 27, "2 - " + ctx.settings.idTitleCapitalised + " Records");
  ctx.con.PrintAt(13, 27, "3 - Transaction File");
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(16, 27, std::string(10, ' '));
    ctx.con.PrintAt(16, 27, "Option: ");
    ctx.con.ShowCursor(true);
    std::string answer = EditTextAtCursor(ctx, 1, "0");
    if (ctx.escape || answer == "0") return std::nullopt;
    if (answer < "0" || answer > "3") continue;
    return static_cast<Source>(answer[0] - '0');
  }
}

// The format menu. nullopt for Escape.
std::optional<ExportFormat> FormatMenu(Context& ctx) {
  UseHeading(ctx);
  ctx.con.Cls();
  DrawBlockBox(ctx, 8, 18, 12, 66);
  UseHeading(ctx);
  std::string_view title = "SELECT EXPORT FORMAT";
  PrintCentred(ctx, 7, title);
  constexpr std::string_view kLines[] = {
      "1 = Comma delimited fields and double quotes around",
      "    character strings.  Suitable for dBASE III Plus",
      "    by Ashton Tate.",
      "2 = Each field on a separate line.  Suitable for",
      "    PC-FILE+ by ButtonWare.",
      "3 = Data Interchange Format (DIF).  Suitable for",
      "    Lotus 1-2-3 and many other programs.",
  };
  for (int i = 0; i < 7; ++i) ctx.con.PrintAt(10 + i, 14, kLines[i]);
  for (;;) {
    UseHeading(ctx);
    ctx.con.PrintAt(19, 14, "Format (ESC to EXIT): ");
    ctx.con.ShowCursor(true);
    std::string answer = EditTextAtCursor(ctx, 1, "1");
    if (ctx.escape) return std::nullopt;
    if (answer < "1" || answer > "3") continue;
    return static_cast<ExportFormat>(answer[0] - '0');
  }
}

// The records of a source as raw bytes, one string per record. A partial
// last record reads as the record file reads it.
std::optional<std::vector<std::string>> ReadRecords(RecordFile& file, int count) {
  std::vector<std::string> records;
  if (count <= 0) return records;
  ReadAllResult all = file.ReadAllRecords();
  if (!all.ok() || all.records.Count() < count) return std::nullopt;
  records.reserve(static_cast<size_t>(count));
  for (int n = 1; n <= count; ++n) records.emplace_back(all.records.Get(n));
  return records;
}

// What is exported: the source file, the export file's name without its
// three-letter extension, and the column headings.
struct Plan {
  RecordFile* file;
  std::string exportStem;  // full name up to and including the "."
  std::vector<std::string> headings;
};

std::string BuildExport(Source source, ExportFormat format,
                        const std::vector<std::string>& headings,
                        const std::vector<std::string>& records) {
  switch (source) {
    case Source::kCategories: {
      // Placeholders are skipped; CATNO keeps the record number.
      int written = 0;
      for (const std::string& b : records)
        if (!DecodeTransCat(b).IsPlaceholder()) ++written;
      ExportWriter w(format, headings, written);
      for (size_t i = 0; i < records.size(); ++i) {
        TransCatRecord r = DecodeTransCat(records[i]);
        if (!r.IsPlaceholder()) w.Add(CategoryRow(static_cast<int>(i) + 1, r));
      }
      return w.Finish();
    }
    case Source::kCustomers: {
      ExportWriter w(format, headings, static_cast<int>(records.size()));
      for (const std::string& b : records) w.Add(CustomerRow(DecodeCustomer(b)));
      return w.Finish();
    }
    case Source::kTransactions: {
      ExportWriter w(format, headings, static_cast<int>(records.size()));
      for (const std::string& b : records) w.Add(TransactionRow(DecodeTransaction(b)));
      return w.Finish();
    }
  }
  return {};
}

// Steps 3 to 6 for one export. Returns to the export menu in every case.
void ExportOne(Context& ctx, Source source, ExportFormat format) {
  const SystemSettings& s = ctx.settings;
  TransCatFile categories(ctx.fs, s.DataFile(kTransCatFileName));
  CustomerFile customers(ctx.fs, s.DataFile(kCustomerFileName));
  std::optional<TransactionFile> transactions;
  Plan plan{};
  switch (source) {
    case Source::kCategories:
      if (!ctx.fs.Exists(categories.Records().Name())) {
        ShowMessage(ctx, "Transaction Catagory File Not Found!!!");
        return;
      }
      plan = {&categories.Records(), s.DataFile("TRANSCAT."), CategoryHeadings(s.idAbbrev)};
      break;
    case Source::kCustomers:
      if (!ctx.fs.Exists(customers.Records().Name())) {
        ShowMessage(ctx, s.idTitleCapitalised + " Master File Not Found!!!");
        return;
      }
      plan = {&customers.Records(), s.DataFile(s.idTitle + "."), CustomerHeadings(s.idAbbrev)};
      break;
    case Source::kTransactions: {
      UseHeading(ctx);
      ctx.con.Cls();
      auto picked = PickDataFile(ctx, picks::ExportTransactions());
      if (!picked) return;
      transactions.emplace(ctx.fs, picked->fullName);
      std::string stem = picked->fullName.substr(0, picked->fullName.size() - 3);
      plan = {&transactions->Records(), stem, TransactionHeadings(s.idAbbrev)};
      break;
    }
  }

  CountResult count = plan.file->Count();
  if (!count.ok()) {
    ShowMessage(ctx, CountProblem(count, plan.file->Name()));
    return;
  }
  std::string target = plan.exportStem + std::string(ExportExtension(format));

  UseHeading(ctx);
  ctx.con.Cls();
  std::string creating = "CREATING " + target;
  PrintCentred(ctx, 9, creating);
  std::string_view moment = "One Moment, Please ...";
  PrintCentred(ctx, 11, moment);
  ctx.con.Tick();

  auto records = ReadRecords(*plan.file, count.count);
  if (!records) {
    ShowMessage(ctx, "Unable to Read " + plan.file->Name() + "!!!");
    return;
  }
  if (!ctx.fs.ReplaceWhole(target, BuildExport(source, format, plan.headings, *records))) {
    ShowMessage(ctx, "Unable to Write " + target + "!!!");
  }
}

}  // namespace

void ExportData(Context& ctx) {
  for (;;) {
    auto source = ExportMenu(ctx);
    if (!source) return;
    // The customer export is named after the ID title; a title that cannot
    // name a file in the data folder (a damaged RELK.SYS) writes nothing.
    if (*source == Source::kCustomers && !IsSafeNamePart(ctx.settings.idTitle)) {
      ShowMessage(ctx, kUnsafeTitleMessage);
      continue;
    }
    auto format = FormatMenu(ctx);
    if (!format) continue;
    ExportOne(ctx, *source, *format);
  }
}

}  // namespace relk
