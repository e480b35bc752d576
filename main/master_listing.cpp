/*
 * Prints a block for each customer whose ID lies in the range asked for, reading the customer file
 * record by record. MasterListing settles the output, the range and the paper before it creates
 * the writer, so leaving at one of these steps starts no report. ReportPage has Header written
 * when a page begins; Block then writes the customer and returns its count of optional lines, from
 * which the page knows when to break.
 */
#include "main/master_listing.h"

#include "common/codec.h"
#include "common/numbers.h"
#include "common/screen.h"
#include "main/print_ranges.h"

namespace relk {
namespace {

constexpr std::string_view kAmountMask = "#####.##";
constexpr std::string_view kCheckMask = "########";
constexpr std::string_view kPause = "Key to CONTINUE ...";

void Header(ReportWriter& out, const Context& ctx, const ReportContext& rc, int page) {
  const SystemSettings& s = ctx.settings;
  const std::string title = s.idTitle + " MASTER LISTING";
  auto dateLine = [&](int pageColumn, std::string_view word) {
    out.Tab(5).Put(rc.today).Centre(s.companyName);
    out.Tab(pageColumn).Put(word).Put(FormatMask(page, "##"));
    out.EndLine();
  };
  auto columns = [&] {
    out.Put(s.idTitle).Tab(15).Put("NAME/ADDRESS").Tab(46).Put("ACCOUNT STATUS");
    out.Tab(65).Put("LAST PAYMENT");
    out.EndLine();
  };
  // The line ends written here must agree with the PageRules in MasterListing: seven on the
  // printer, five on the screen. A line added to one header without its count there would shift
  // the page breaks.
  if (out.ToPrinter()) {
    out.EndLine();
    out.Tab(29).Put(title).EndLine();
    dateLine(65, "Page ");
    out.BlankLines(2);
    columns();
    out.EndLine();
    return;
  }
  out.UseHeading();
  out.ClearScreen();
  out.Tab(29).Put(title).EndLine();
  dateLine(63, "Screen ");
  out.EndLine();
  columns();
  out.EndLine();
  out.UseText();
}

// The customer's block; returns the number of optional lines printed.
int Block(ReportWriter& out, const CustomerRecord& c) {
  const AddressBlock a = BuildAddressBlock(c);
  const double ckno = NumericValue(c.CKNO);
  const double total = c.OwedSum();
  auto amount = [](std::string_view label, double v) {
    return std::string(label) + FormatMask(v, kAmountMask);
  };

  out.Put(PadTo(c.TID, 12)).Tab(15).Put(a[0]).Tab(46).Put(amount("Past Due: ", c.PASTDUE));
  out.Tab(66).Put(amount("Am:  ", c.LASTAMT)).EndLine();
  if (c.IsInactive()) out.Tab(5).Put("INACTIVE");
  out.Tab(15).Put(a[1]).Tab(46).Put(amount("Pres Bal: ", c.BALANCE));
  out.Tab(66).Put("Dt:  ").Put(c.CKDATE).EndLine();
  if (c.IsExempt()) out.Tab(7).Put("EXEMPT");
  out.Tab(15).Put(a[2]).Tab(46).Put(amount("Curr Chg: ", c.CHARGES));
  out.Tab(66).Put("Ck:  ");
  if (ckno != 0) out.Put(FormatMask(ckno, kCheckMask));
  out.EndLine();
  out.Tab(15).Put(a[3]).Tab(46).Put(amount("Payments: ", c.PAYMENTS));
  out.Tab(66).Put(amount("YTD: ", c.YTD)).EndLine();
  out.Tab(15).Put(a[4]).Tab(46).Put(amount("Total   : ", total)).EndLine();

  int optional = 0;
  const std::string contact = TrimBlanks(c.CONTACT);
  const std::string reference = TrimBlanks(c.REFERENCE);
  // The telephone is still in a[5] only when no address line was removed above it; the contact
  // then moves to column 46. Otherwise the telephone has moved up into the block and the contact
  // takes column 15.
  if (!a[5].empty() || !contact.empty()) {
    out.Tab(15);
    if (a[5].empty()) {
      out.Put("contact: ").Put(contact);
    } else {
      out.Put(a[5]);
      if (!contact.empty()) out.Tab(46).Put("Contact: ").Put(contact);
    }
    out.EndLine();
    ++optional;
  }
  if (!reference.empty()) {
    out.Tab(15).Put("Reference: ").Put(reference).EndLine();
    ++optional;
  }
  out.EndLine();
  return optional;
}

}  // namespace

AddressBlock BuildAddressBlock(const CustomerRecord& c) {
  AddressBlock a;
  const std::string city = TrimBlanks(c.CITY);
  const std::string state = TrimBlanks(c.STATE);
  const std::string zip = TrimBlanks(c.ZIP);
  a[0] = PadTo(c.NAME, 30);
  a[1] = TrimBlanks(c.ADDR1);
  a[2] = TrimBlanks(c.ADDR2);
  a[3] = city;
  // City and state share a line while they have at most 27 characters together, 29 with the comma
  // and blank, which fits between columns 15 and 46. A city of 11 and a state of 2 make 15; a ZIP
  // of 5 then brings 20, below 28, and joins the same line.
  if (city.size() + state.size() < 28) {
    a[3] += ", " + state;
  } else {
    a[4] = state;
  }
  a[5] = PadTo(c.TELE, 14);
  if (!a[4].empty()) {
    a[4] += "  " + zip;
  } else if (a[3].size() + zip.size() < 28) {
    a[3] += "  " + zip;
  } else {
    a[4] = zip;
  }
  // Empty lines 5, 4, 3 and 2 are removed; the lines below move up.
  for (int n = 5; n >= 2; --n) {
    // Going from the bottom up, each line that moves up has already been tested, so two empty
    // lines in a row both go. With no second address line and the ZIP beside the city, the
    // telephone moves from a[5] to a[4], then city and telephone move to a[2] and a[3].
    if (!a[n - 1].empty()) continue;
    for (int i = n - 1; i < 6; ++i) a[i] = a[i + 1];
    a[6].clear();
  }
  return a;
}

void MasterListing(Context& ctx, ReportContext& rc) {
  const SystemSettings& s = ctx.settings;
  const std::string fullName = s.DataFile(kCustomerFileName);
  if (!ctx.fs.Exists(fullName)) {
    ctx.con.TextMode();
    const std::string msg = "Cannot Find " + s.idTitleCapitalised + " File ... Key to CONTINUE";
    PrintCentred(ctx, 7, msg);
    WaitKey(ctx);
    return;
  }
  std::optional<Destination> dest = ChooseDestination(ctx);
  if (!dest) return;
  auto ids = IdRangePrompts(ctx, rc);
  if (!ids) return;
  ctx.con.TextMode();
  if (*dest == Destination::kPrinter && !AlignPaper(ctx, "Printing " + fullName)) return;

  ReportWriter out(ctx, *dest);
  ReportPage page(out,
                  PageRules{
                      .screenHeaderLines = 5,
                      .printerHeaderLines = 7,
                      .breakBeforeItem = true,
                      .screenLimit = 20,
                      .printerLimit = 52,
                      .formFeedEndsLine = true,
                      .pauseText = std::string(kPause),
                      .escapeAtPauseAbandons = true,
                  },
                  [&](int n) { Header(out, ctx, rc, n); });
  CustomerFile file(ctx.fs, fullName);
  for (int n = 1; n <= rc.customerCount; ++n) {
    std::optional<CustomerRecord> c = file.Read(n);
    // Every record is tested, so the listing does not depend on the file being in ID order. A
    // record that cannot be read is passed over.
    if (!c || !IdInRange(c->TID, ids->first, ids->second)) continue;
    if (!page.BeginItem()) return;
    int optional = Block(out, *c);
    // Six is the five fixed lines and the blank line that closes the block. On the screen three
    // blocks without optional lines bring the counter from 5 to 23, past the limit of 20, so the
    // fourth starts a new page.
    page.EndItem(optional + 6);
  }
  // Without output there is no page to eject and nothing to hold on the screen.
  if (!page.OutputSeen()) return;
  if (out.ToPrinter()) {
    out.FormFeed(true);
    ShowPrinterFailure(ctx, out);
  } else {
    out.Pause(kPause);
  }
}

}  // namespace relk
