/*
 * Checks whether a year can be closed and then closes it. The close reads the ledgers and the
 * year-to-date summary, builds the printed list and the cleared customer records in one pass, and
 * puts all replacements, with a history line, into a single commit. Failures up to that commit
 * return with an error before it is run, so the order is check, read, build, commit. The file name
 * helpers serve both the check and the writing, so the names tested are the names written.
 */
#include "receivables/year_end.h"

#include "common/billing_files.h"
#include "common/codec.h"
#include "common/commit.h"
#include "common/customer_file.h"
#include "common/data_folder.h"
#include "common/numbers.h"
#include "common/summary_file.h"
#include "common/transcat_file.h"
#include "receivables/damaged_amounts.h"
#include "receivables/ledgers.h"
#include "receivables/optional_file.h"
#include "receivables/posting_log.h"

namespace relk {

std::string DefaultCloseYear(const BillingHistory& h, std::string_view today) {
  // In January 1999, with a last billing dated 981231, this offers 98, the year still to be
  // closed, and not 99.
  if (std::optional<HistoryEntry> last = h.LastBilling()) return last->date.substr(0, 2);
  return std::string(today.substr(0, 2));
}

std::string ClosedSummaryName(std::string_view prefix, std::string_view yy) {
  return std::string(prefix) + "RELK" + std::string(yy) + ".SUM";
}
std::string ClosedYtdSummaryName(std::string_view prefix, std::string_view yy) {
  return std::string(prefix) + "YTD" + std::string(yy) + ".BSM";
}
std::string YtdListName(std::string_view prefix, std::string_view yy) {
  return std::string(prefix) + "YTD" + std::string(yy) + ".STM";
}

CloseCheck CheckCloseYear(const FileSystem& fs, std::string_view prefix, std::string_view yy) {
  CloseCheck c;
  // The length is tested first because the digit tests read yy[0] and yy[1]. A year that passes
  // can go straight into the file names below.
  if (yy.size() != 2 || yy[0] < '0' || yy[0] > '9' || yy[1] < '0' || yy[1] > '9') {
    c.refusal = CloseRefusal::kBadYear;
    c.message = "The Year Is Two Digits";
    return c;
  }
  const std::string closed = ClosedSummaryName(prefix, yy);
  if (fs.Present(closed)) {
    c.refusal = CloseRefusal::kClosed;
    c.message = "The Year " + std::string(yy) + " Has Been Closed Already (" + closed + " exists)";
    return c;
  }
  // The commit writes these names with Replace, so this test is what keeps an existing copy from
  // being overwritten.
  for (const std::string& name : {ClosedYtdSummaryName(prefix, yy), YtdListName(prefix, yy)}) {
    if (fs.Present(name)) {
      c.refusal = CloseRefusal::kFilesExist;
      c.message = name + " Exists Already and Is Never Replaced";
      return c;
    }
  }
  PostingLogRead log = ReadPostingLog(fs, prefix);
  if (!log.ok) {
    c.refusal = CloseRefusal::kFailed;
    c.message = log.error;
    return c;
  }
  if (log.Count() > 0) {
    c.refusal = CloseRefusal::kLogNotEmpty;
    c.message = std::to_string(log.Count()) +
                " Transactions Are Posted and Not Billed: Bill Them Before Closing the Year";
    return c;
  }
  return c;
}

namespace {

std::string Centred(std::string_view text) {
  // A text of 20 characters gets 30 blanks before it; one of 80 or more gets none, which also
  // keeps the unsigned subtraction from wrapping round.
  const size_t col = text.size() >= 80 ? 0 : (80 - text.size()) / 2;
  return std::string(col, ' ') + std::string(text);
}

}  // namespace

CloseResult CloseYear(FileSystem& fs, std::string_view prefix, const SystemRecord& sys,
                      const CloseRequest& request) {
  CloseResult r;
  r.check = CheckCloseYear(fs, prefix, request.yy);
  if (!r.check) {
    r.error = r.check.message;
    return r;
  }
  LedgersLoad load = LoadLedgers(fs, prefix);
  if (!load.ok) {
    r.error = load.error;
    return r;
  }
  Ledgers& l = load.ledgers;
  // Every YTD is added into the total of the list and the history line.
  for (int i = 1; i <= l.customers.Count(); ++i) {
    if (IsDamagedAmount(l.Customer(i).YTD)) {
      r.error = DamagedCustomerText(l, i);
      return r;
    }
  }
  const std::string p(prefix);
  const std::string ytdName = p + std::string(kYearToDateFileName);
  OptionalFile ytdFile = ReadIfPresent(fs, ytdName);
  if (!ytdFile.ok()) {
    r.error = ytdFile.error;
    return r;
  }
  std::string ytdBytes = std::move(ytdFile.bytes);
  // A missing or short RELK.SUM counts as zeros; the closed copies hold them.
  if (ytdBytes.size() < kBillingSummaryRecordLength)
    ytdBytes = EncodeBillingSummary(BillingSummaryRecord{});

  const SystemSettings settings = DeriveSettings(sys);
  std::string list;
  // Trailing blanks are dropped and each line ends in CR LF. The string grows in memory and
  // reaches the disk with the commit.
  auto put = [&list](std::string_view line) {
    list += TrimRight(line);
    list += "\r\n";
  };
  put("");
  put(Centred("YEAR-TO-DATE LIST FOR THE YEAR " + request.yy));
  put(Centred(settings.companyName));
  put(Centred(DateText(request.today, settings.dateFormat)));
  put("");
  put(PadTo(settings.idAbbrev + " ID", 14) + PadTo("NAME", 31) + "         YTD");
  put("");
  double total = 0;
  std::string customers;
  customers.reserve(l.customers.Bytes().size());
  for (int i = 1; i <= l.customers.Count(); ++i) {
    // A copy of the record: its YTD is listed and totalled before it is set to 0, so these steps
    // must keep their order. The records are joined in file order, so each customer keeps the same
    // record number.
    CustomerRecord c = l.Customer(i);
    put(PadTo(c.TID, 14) + PadTo(TrimRight(c.NAME), 31) + FormatMask(c.YTD, "########.##"));
    // Rounding after each addition keeps binary fractions from building up over a long customer
    // file.
    total = RoundToCents(total + c.YTD);
    c.YTD = 0;
    customers += EncodeCustomer(c);
  }
  // The 45 blanks cover the ID and name columns (14 + 31), and the 11 dashes match the width of
  // the amount mask.
  put(std::string(45, ' ') + "-----------");
  put(PadTo("TOTAL", 45) + FormatMask(total, "########.##"));
  list += "\f";

  Commit commit(fs);
  // Both closed copies take the same bytes, as they stood before the zeros that replace the
  // running summary.
  commit.Replace(ClosedSummaryName(prefix, request.yy), ytdBytes);
  commit.Replace(ClosedYtdSummaryName(prefix, request.yy), ytdBytes);
  commit.Replace(ytdName, EncodeBillingSummary(BillingSummaryRecord{}));
  // The list is passed without a move because the result still hands it to the caller at the end.
  commit.Replace(YtdListName(prefix, request.yy), list);
  // Without a customer file there is nothing to clear, and the close does not create an empty one.
  if (fs.Present(p + std::string(kCustomerFileName)))
    commit.Replace(p + std::string(kCustomerFileName), std::move(customers));
  if (request.clearCategories) {
    if (l.categoriesPresent) {
      std::string categories;
      // Three figures are cleared; the other fields of each category are written back as they were
      // read.
      for (int n = 1; n <= l.CategoryCount(); ++n) {
        TransCatRecord cat = l.Category(n);
        cat.TOTAL = 0;
        cat.QUANTITY = 0;
        cat.USED = 0;
        categories += EncodeTransCat(cat);
      }
      commit.Replace(p + std::string(kTransCatFileName), std::move(categories));
    }
    if (fs.Present(p + std::string(kSummaryFileName))) {
      SummaryTable summary = l.summary;
      for (SummaryCatRecord& s : summary) s.SUMAMOUNT = 0;
      commit.Replace(p + std::string(kSummaryFileName), EncodeSummaryTable(summary));
    }
  }
  HistoryRead history = ReadBillingHistory(fs, prefix);
  // The return comes before commit.Run, so an unreadable history stops the close although the
  // replacements are already lined up.
  if (!history.ok) {
    r.error = history.error;
    return r;
  }
  // A closing line uses the fields of a billing line in its own way: statements holds the number
  // of customers and charges the YTD total.
  HistoryEntry line;
  line.kind = HistoryKind::kClosed;
  line.date = request.today;
  line.name = "YTD" + request.yy;
  line.statements = l.customers.Count();
  line.charges = total;
  line.written = request.today;
  std::string hst = WithHistoryLine(history.bytes, line);
  commit.Replace(p + std::string(kBillingHistoryName), std::move(hst));

  CommitResult done = commit.Run(DataFolderOf(fs, prefix));
  // pending is passed on with the error so that the caller can tell a commit stopped part way from
  // one that failed outright.
  if (!done) {
    r.error = done.error;
    r.pending = done.pending;
    return r;
  }
  r.ok = true;
  r.customers = l.customers.Count();
  r.ytdTotal = total;
  r.list = std::move(list);
  return r;
}

}  // namespace relk
