/*
 * Reads a CSV file of customers, checks it row by row and adds the rows that pass to the customer
 * file. PlanCustomerImport turns the header into a table from column to screen line, sends each
 * row through RowCheck and writes nothing to disk: its result holds the accepted records, the
 * refusals and the notes. ImportCustomers shows that plan, asks once, and has
 * WithImportedCustomers merge the accepted records into a new set that replaces the old one whole.
 * The merge relies on the plan having sorted the accepted records by key.
 */
#include "customers/import.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "common/codec.h"
#include "common/editor.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "customers/customer_order.h"
#include "customers/customer_screen.h"
#include "customers/master_file.h"

namespace relk {
namespace {

// A file larger than this is no list of customers (32 767 records of 302
// bytes, written out with quotes and separators, stay well below it).
constexpr uint64_t kMaxFileBytes = 64u << 20;

// The export's column of each line of the customer screen (line 1's is the
// ID abbreviation and "TID").
constexpr std::array<std::string_view, kLineCount + 1> kExportNames = {
    "",    "",     "NAME",   "ADDR1",  "ADDR2",   "CITY",      "STATE",
    "ZIP", "TELE", "EXEMPT", "ACTIVE", "CONTACT", "REFERENCE", "LATECHG"};
// The export's columns of the account figures: opening balances set them.
constexpr std::string_view kAmountNames[] = {"CHARGES", "BALANCE", "PASTDUE", "YTD",
                                             "CKDATE",  "CKNO",    "LASTAMT", "PAYMENTS"};

// The name of a line as its label gives it: "9. Tax Exempt (Y or N): " is
// "Tax Exempt".
std::string LineName(const Context& ctx, int n) {
  // A label without a blank loses nothing at the front, since npos + 1 wraps round to 0. Headings
  // are matched against this name and refusals quote it, so rewording a screen label also changes
  // which headings the import knows.
  std::string label = LineOf(ctx, n).label;
  label.erase(0, label.find(' ') + 1);
  label = label.substr(0, label.find_first_of("(:"));
  return TrimBlanks(label);
}

// The line each column fills: 1 to 13, 0 for an amount of the export, -1
// for a column not known.
std::unordered_map<std::string, int> ColumnNames(const Context& ctx) {
  // The names here and the headings of the file both pass through CsvColumnKey, so they meet in
  // one form. A label's name and its export name lead to the same line; a file that has both is
  // then stopped as two columns for one line.
  std::unordered_map<std::string, int> names;
  for (int n = 1; n <= kLineCount; ++n) {
    names[CsvColumnKey(LineName(ctx, n))] = n;
    if (n > 1) names[CsvColumnKey(kExportNames[n])] = n;
  }
  names[CsvColumnKey(ctx.settings.idAbbrev + "TID")] = 1;
  names[CsvColumnKey("Customer ID")] = 1;
  names[CsvColumnKey("ID")] = 1;
  // Unlike the assignments above, emplace leaves a name that is already there alone, so an amount
  // can never take a heading away from a screen line.
  for (std::string_view a : kAmountNames) names.emplace(CsvColumnKey(a), 0);
  return names;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool HasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Without the cast a byte above 127 would be negative where char is signed, and would count as
    // a control character: 0xE9 is 233 as unsigned, but -23 as signed.
    const auto b = static_cast<unsigned char>(c);
    return b < 32 || b == 127;
  });
}

// A rate as the rate line takes it: digits and at most one point.
std::optional<double> RateValue(std::string_view t) {
  // The test is stricter than a number parser: an empty text, a lone point, "1e3", "1,5" and
  // anything with a sign give no value. Check tells a negative rate from other text by trying
  // again without the sign.
  if (t.find_first_not_of("0123456789.") != std::string_view::npos ||
      t.find_first_of("0123456789") == std::string_view::npos ||
      std::count(t.begin(), t.end(), '.') > 1)
    return std::nullopt;
  return RoundRate(NumericValue(t));
}

// Checks one data row at a time. The members refer to locals of PlanCustomerImport, so a RowCheck
// must not outlive that call. Check adds to inFile and to the plan's notes as it goes; the rows
// have to come in file order for "is on line N too" to name the earlier one.
struct RowCheck {
  const Context& ctx;
  const std::vector<int>& lineOf;  // column -> line
  CustomerImport& plan;
  const RecordSet& customers;
  std::unordered_map<std::string, int>& onFile;  // key -> record
  std::unordered_map<std::string, int>& inFile;  // key -> line

  // The row's customer, or the reason it is refused.
  std::optional<CustomerRecord> Check(const CsvRow& row, std::string& why) {
    // A problem the CSV reader found is passed on as it stands, without the "line N: " that the
    // reasons made here begin with.
    if (!row.problem.empty()) {
      why = row.problem;
      return std::nullopt;
    }
    const std::string at = "line " + std::to_string(row.line) + ": ";
    // This has to come before the loop below, which reads row.fields[i] for every column of the
    // header.
    if (std::string width = CsvRowWidthProblem(row, lineOf.size()); !width.empty()) {
      why = at + width;
      return std::nullopt;
    }
    // Indexed by screen line, with slot 0 unused. No value means that the file has no such column;
    // an empty string means that the column is there and the cell is blank.
    std::array<std::optional<std::string>, kLineCount + 1> given;
    for (size_t i = 0; i < lineOf.size(); ++i)
      if (lineOf[i] > 0) given[static_cast<size_t>(lineOf[i])] = TrimBlanks(row.fields[i]);
    // Lines without a column keep what NewCustomer sets. A blank cell overwrites a text line with
    // an empty text, but leaves the defaults of Tax Exempt, the active flag and the late charge
    // alone.
    CustomerRecord r = NewCustomer();
    // The checks run in the order of the screen, not of the columns, and stop at the first
    // failure, so a row gives one reason even if several fields are wrong.
    for (int n = 1; n <= kLineCount; ++n) {
      if (!given[static_cast<size_t>(n)]) continue;
      std::string t = *given[static_cast<size_t>(n)];
      const std::string name = LineName(ctx, n);
      const int width = LineOf(ctx, n).width;
      // The length is counted in bytes after the blanks at both ends are gone, so padding alone
      // does not make a field too long.
      if (static_cast<int>(t.size()) > width) {
        why = at + name + " is " + std::to_string(t.size()) + " characters, at most " +
              std::to_string(width);
        return std::nullopt;
      }
      if (HasControlByte(t)) {
        why = at + name + " holds a line end or another control character";
        return std::nullopt;
      }
      if (StoredInCapitals(n)) t = ToUpper(t);
      switch (n) {
        case 1: {
          // The empty record set leaves no record to clash with here. Duplicates are looked for
          // below in the two maps, which spares a search of the whole file for each row and can
          // name the record or line that holds the ID.
          IdCheck c = CheckNewId(t, RecordSet(kCustomerRecordLength));
          if (!c.ok()) {
            why = at + "the " + name + " is empty";
            return std::nullopt;
          }
          const std::string key = CustomerKey(c.tid);
          if (auto held = onFile.find(key); held != onFile.end()) {
            // Named as the file holds it: "on file" may clash with ONFILE.
            const CustomerRecord there = DecodeCustomer(customers.Get(held->second));
            why = at + name + " " + t + " is already on file (" + TrimBlanks(there.TID) +
                  (TrimBlanks(there.NAME).empty() ? "" : ", " + TrimRight(there.NAME)) + ")";
            return std::nullopt;
          }
          auto [seen, fresh] = inFile.emplace(key, row.line);
          if (!fresh) {
            why = at + name + " " + t + " is on line " + std::to_string(seen->second) + " too";
            return std::nullopt;
          }
          r.TID = c.tid;
          break;
        }
        case 2:
          r.NAME = t;
          break;
        case 3:
          r.ADDR1 = t;
          break;
        case 4:
          r.ADDR2 = t;
          break;
        case 5:
          r.CITY = t;
          break;
        case 6:
          r.STATE = t;
          break;
        case 7:
          r.ZIP = t;
          break;
        case 8:
          r.TELE = t;
          break;
        case 9: {
          const std::string a = ToUpper(t);
          if (a != "" && a != "Y" && a != "N") {
            why = at + name + " is " + Quoted(t) + ": Y or N";
            return std::nullopt;
          }
          if (!a.empty()) r.EXEMPT = a;
          break;
        }
        case 10: {
          const std::string a = ToUpper(t);
          if (!a.empty() && !IsActiveAnswer(a)) {
            why = at + name + " is " + Quoted(t) + ": A (active) or I (inactive)";
            return std::nullopt;
          }
          if (!a.empty()) r.ACTIVE = a;
          break;
        }
        case 11:
          r.CONTACT = t;
          break;
        case 12:
          r.REFERENCE = t;
          break;
        case 13: {
          if (t.empty()) break;
          std::optional<double> rate = RateValue(t);
          // "-.5" fails as a rate but ".5" passes, so the reason given is the sign; "-abc" fails
          // both times and falls through to "is not a number". t.front() needs the test for an
          // empty text above.
          if (!rate && t.front() == '-' && RateValue(std::string_view(t).substr(1))) {
            why = at + name + " " + Quoted(t) + " is negative: it must be from 0 to below 10" +
                  " (.015 = 1.5%)";
            return std::nullopt;
          }
          if (!rate) {
            why = at + name + " " + Quoted(t) + " is not a number";
            return std::nullopt;
          }
          switch (CheckRate(*rate)) {
            case RateCheck::kTooLarge:
              why = at + std::string(kRateLimitText) + " (.015 = 1.5%), not " + t;
              return std::nullopt;
            // An unusual rate does not refuse the row: it is accepted with a note for the preview,
            // where .125 would read "12.5%". Nobody is asked about it singly, only about the
            // import as a whole.
            case RateCheck::kToConfirm:
              plan.notes.push_back(at + "a Late Charge of " + RatePercentText(*rate) + "% a Month");
              break;
            case RateCheck::kOk:
              break;
          }
          r.LATECHG = *rate;
          break;
        }
      }
    }
    if (!given[1] || !given[2]) {  // both columns are there: the header is checked first
      why = at + "no ID or name";
      return std::nullopt;
    }
    return r;
  }
};

}  // namespace

// Works on memory alone, so the plan can be shown before anything is saved. When error is set the
// plan ends there and no row has been checked; refused rows, by contrast, do not stop the others.
CustomerImport PlanCustomerImport(const Context& ctx, std::string_view bytes,
                                  const RecordSet& customers) {
  CustomerImport plan;
  CsvFile csv = ReadCsv(bytes);
  plan.encoding = csv.encoding;
  plan.separator = csv.separator;
  if (std::string problem = CsvTableProblem(csv); !problem.empty()) {
    plan.error = std::move(problem);
    return plan;
  }
  const CsvRow& header = csv.rows.front();
  const std::unordered_map<std::string, int> names = ColumnNames(ctx);
  std::vector<int> lineOf;
  // The column that fills each line, counted from 1 so that 0 can mean none. With the headings
  // "ID,Name", columnOf[1] is 1 and columnOf[2] is 2, hence the - 1 when a heading is fetched back
  // for the message.
  std::array<int, kLineCount + 1> columnOf{};
  for (const std::string& h : header.fields) {
    auto hit = names.find(CsvColumnKey(h));
    int line = hit == names.end() ? -1 : hit->second;
    if (line < 0) plan.unknownColumns.push_back(TrimBlanks(h));
    if (line == 0) plan.amountColumns.push_back(TrimBlanks(h));
    if (line > 0) {
      if (columnOf[static_cast<size_t>(line)]) {
        plan.error =
            "Two columns give the " + LineName(ctx, line) + ": " +
            TrimBlanks(
                header.fields[static_cast<size_t>(columnOf[static_cast<size_t>(line)] - 1)]) +
            " and " + TrimBlanks(h) + ".";
        return plan;
      }
      columnOf[static_cast<size_t>(line)] = static_cast<int>(lineOf.size()) + 1;
    }
    // Every column gets an entry, also the ignored ones, because the row check pairs lineOf[i]
    // with row.fields[i].
    lineOf.push_back(line);
  }
  // Trailing empty headings (a separator at the end of the line) name nothing.
  while (!lineOf.empty() && lineOf.back() < 0 && plan.unknownColumns.back().empty()) {
    // Both lists shrink together: a last column of -1 was also the last one put in unknownColumns.
    // "ID,Name,," gives 1, 2, -1, -1 and ends as 1, 2, the width that the rows are then held to.
    // An empty heading between others stays.
    lineOf.pop_back();
    plan.unknownColumns.pop_back();
  }
  if (!columnOf[1] || !columnOf[2]) {
    // The pieces join to name one missing column or both, the latter as "no ... and no Name
    // column".
    plan.error = "The first line names no " + std::string(columnOf[1] ? "" : LineName(ctx, 1)) +
                 (columnOf[1] || columnOf[2] ? "" : " and no ") +
                 std::string(columnOf[2] ? "" : "Name") + " column.";
    return plan;
  }

  std::unordered_map<std::string, int> onFile;
  onFile.reserve(static_cast<size_t>(customers.Count()));
  // Where records on file share a key, emplace keeps the first, and that is the one a refusal
  // names.
  for (int n = 1; n <= customers.Count(); ++n) onFile.emplace(CustomerKeyAt(customers, n), n);
  std::unordered_map<std::string, int> inFile;
  RowCheck check{ctx, lineOf, plan, customers, onFile, inFile};
  for (size_t i = 1; i < csv.rows.size(); ++i) {
    ++plan.rows;
    std::string why;
    std::optional<CustomerRecord> r = check.Check(csv.rows[i], why);
    if (r) {
      plan.accepted.push_back(std::move(*r));
    } else {
      plan.refused.push_back(std::move(why));
    }
  }
  // WithImportedCustomers depends on this order for customers that fall into the same gap. No two
  // accepted records have the same key, since inFile refuses the second.
  std::stable_sort(plan.accepted.begin(), plan.accepted.end(),
                   [](const CustomerRecord& a, const CustomerRecord& b) {
                     return CustomerKey(a.TID) < CustomerKey(b.TID);
                   });
  plan.total = customers.Count() + static_cast<int>(plan.accepted.size());
  // A total of exactly kMaxRecords still fits. The accepted records stay in the plan either way,
  // so a caller must look at tooMany before it saves.
  plan.tooMany = plan.total > kMaxRecords;
  return plan;
}

RecordSet WithImportedCustomers(const RecordSet& customers,
                                const std::vector<CustomerRecord>& accepted) {
  // Each goes before the first record whose key is greater, as the add
  // puts it; those with one place keep their ID order.
  std::vector<std::pair<int, const CustomerRecord*>> places;
  // The pairs point into accepted, which must stay unchanged until the merge is done. The places
  // are record numbers of the old set; none is shifted for customers that go in earlier.
  places.reserve(accepted.size());
  for (const CustomerRecord& r : accepted)
    places.emplace_back(InsertionPoint(customers, CustomerKey(r.TID)), &r);
  std::stable_sort(places.begin(), places.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  RecordSet out(kCustomerRecordLength);
  // The records are appended as raw bytes, so each piece has to be exactly kCustomerRecordLength
  // long or all the records after it would be out of step.
  std::string& bytes = out.MutableBytes();
  bytes.reserve(customers.Bytes().size() + accepted.size() * kCustomerRecordLength);
  size_t next = 0;
  // One step past the last record, so that customers whose place is after the end are written too.
  // With A, C, E on file and B, D, F accepted, the places are 2, 3 and 4, and the result is A, B,
  // C, D, E, F.
  for (int n = 1; n <= customers.Count() + 1; ++n) {
    for (; next < places.size() && places[next].first == n; ++next)
      bytes += EncodeCustomer(*places[next].second);
    if (n <= customers.Count()) bytes += customers.Get(n);
  }
  return out;
}

namespace {

constexpr int kTop = 3;
constexpr int kBottom = 20;
constexpr int kQuestionRow = 22;
constexpr int kCol = 3;

// The preview's lines a screen at a time, a line too long for a row
// broken at blanks onto the rows below it; false after Escape at a pause.
bool ShowPages(Context& ctx, const std::string& title, const std::vector<std::string>& preview) {
  std::vector<std::string> lines;
  for (const std::string& l : preview)
    for (std::string& row : WrappedAtBlanks(l, 76)) lines.push_back(std::move(row));
  size_t at = 0;
  // Rows 3 to 20 take 18 lines, so 40 lines make screens of 18, 18 and 4. The pause comes only
  // while lines remain; after the last screen the question row is left free for the caller's own
  // question.
  do {
    StartScreen(ctx, ctx.colours.heading);
    PrintCentred(ctx, 1, title);
    UseText(ctx);
    for (int row = kTop; row <= kBottom && at < lines.size(); ++row)
      ctx.con.PrintAt(row, kCol, lines[at++]);
    UseHeading(ctx);
    if (at < lines.size()) {
      ctx.con.PrintAt(kQuestionRow, kCol, "Key to CONTINUE ...");
      ctx.con.ShowCursor(true);
      WaitKey(ctx);
      if (ctx.escape) {
        ctx.escape = false;
        return false;
      }
    }
  } while (at < lines.size());
  return true;
}

std::string Plural(size_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The counts and the warnings come first, so that they are on the first screen however long the
// lists of refusals and notes grow.
std::vector<std::string> PreviewLines(const Context& ctx, const std::string& file,
                                      const CustomerImport& plan, const MasterFile& m) {
  const std::string& lower = ctx.settings.idTitleLower;
  std::vector<std::string> lines;
  lines.push_back(file + ": " + Plural(static_cast<size_t>(plan.rows), "row") + ", read as " +
                  std::string(CsvEncodingName(plan.encoding)) + ", separated by " +
                  (plan.separator == ';' ? "semicolons" : "commas"));
  lines.push_back(Plural(plan.accepted.size(), lower) + " to add, " +
                  std::to_string(plan.refused.size()) + " refused; " + m.name + " holds " +
                  std::to_string(m.records.Count()) + " now");
  if (!plan.unknownColumns.empty())
    lines.push_back("Columns not known, ignored: " + Joined(plan.unknownColumns));
  if (!plan.amountColumns.empty())
    lines.push_back("Amounts not taken (opening balances set them): " + Joined(plan.amountColumns));
  if (plan.tooMany)
    lines.push_back("That makes " + std::to_string(plan.total) + " " + lower + "s, more than the " +
                    std::to_string(kMaxRecords) + " a file holds: nothing can be added.");
  if (!plan.refused.empty()) {
    lines.push_back("");
    lines.push_back("Refused:");
    for (const std::string& r : plan.refused) lines.push_back("  " + r);
  }
  if (!plan.notes.empty()) {
    lines.push_back("");
    lines.push_back("Taken, but look at them:");
    for (const std::string& r : plan.notes) lines.push_back("  " + r);
  }
  return lines;
}

}  // namespace

void ImportCustomers(Context& ctx) {
  MasterFile m = ReadMasterFile(ctx);
  if (!m.usable()) {
    ShowMessage(ctx, MasterProblem(m));
    return;
  }
  const std::string title = "IMPORT " + ctx.settings.idTitle + "S";
  StartScreen(ctx, ctx.colours.heading);
  PrintCentred(ctx, 1, title);
  constexpr std::string_view kPrompt = "Name of the CSV File: ";
  ctx.con.PrintAt(10, kCol, kPrompt);
  std::string name = TrimBlanks(EnterText(ctx, 10, kCol + static_cast<int>(kPrompt.size()), 50));
  if (ctx.escape || name.empty()) {
    ctx.escape = false;
    return;
  }
  // The size is asked for first so that a huge file is not read into memory. If the length cannot
  // be told, the read below goes ahead and reports its own failure.
  std::optional<uint64_t> length = ctx.fs.Length(name);
  if (length && *length > kMaxFileBytes) {
    ShowMessage(ctx, {name + " is " + std::to_string(*length) + " bytes long,",
                      "too long for a list of " + ctx.settings.idTitleLower + "s."});
    return;
  }
  std::optional<std::string> bytes = ctx.fs.ReadAll(name);
  if (!bytes) {
    ShowMessage(ctx, {name + " cannot be read:", ctx.fs.LastError()});
    return;
  }
  CustomerImport plan = PlanCustomerImport(ctx, *bytes, m.records);
  if (!plan.error.empty()) {
    ShowMessage(ctx, {name + " cannot be imported:", plan.error, "Nothing is added."});
    return;
  }
  if (!ShowPages(ctx, title, PreviewLines(ctx, name, plan, m))) return;
  // One good row is enough to go on, whatever was refused, but a total over the limit stops the
  // whole import: it is never cut down to what fits.
  if (plan.accepted.empty() || plan.tooMany) {
    ctx.con.PrintAt(kQuestionRow, kCol, "Nothing is added.  Key to CONTINUE ...");
    ctx.con.ShowCursor(true);
    WaitKey(ctx);
    ctx.escape = false;
    return;
  }
  const std::string q = "Add These " + ctx.settings.idTitleCapitalised + "s (Y or N): ";
  ctx.con.PrintAt(kQuestionRow, kCol, q);
  ctx.con.ShowCursor(true);
  std::string a = EditTextAtCursor(ctx, 1, "N");
  if (ctx.escape || (a != "Y" && a != "y")) {
    ctx.escape = false;
    return;
  }
  CustomerFile file(ctx.fs, m.name);
  // The first write of the import. The new set is built from the records read at the start, the
  // same ones that the plan was checked against, so plan.total is the count after the save.
  WriteResult w = file.Records().ReplaceAllRecords(WithImportedCustomers(m.records, plan.accepted));
  if (!w.ok()) {
    ShowMessage(ctx, {SaveFailureText(w), "Nothing is added."});
    return;
  }
  ShowMessage(ctx, {Plural(plan.accepted.size(), ctx.settings.idTitleLower) + " added to " +
                    m.name + "; it holds " + std::to_string(plan.total) + " now."});
}

}  // namespace relk
