#include "main/billing_register.h"

#include <array>

#include "common/billing_files.h"
#include "common/numbers.h"
#include "common/picker.h"
#include "common/screen.h"

namespace relk {
namespace {

constexpr std::string_view kPause = "Key to CONTINUE ...";
constexpr std::array<int, 4> kColumns = {35, 46, 57, 68};

void Header(ReportWriter& out, const Context& ctx, const ReportContext& rc,
            const std::string& fullName, int page) {
  out.UseHeading();
  out.Centre("BILLING REGISTER REPORT").EndLine();
  out.Tab(5).Put(rc.today).Centre(fullName).Tab(69);
  out.Put(out.ToPrinter() ? "Page " : "Screen ").Put(FormatMask(page, "##")).EndLine();
  out.EndLine();
  out.Put("  REF       DATE").Tab(21).Put(ctx.settings.idAbbrev + " ID");
  out.Tab(35).Put("PREV BAL").Put("    PAYMENTS   CHARGES     BILLED").EndLine();
  out.EndLine();
  out.UseText();
}

// The file went away after it was picked.
void Vanished(Context& ctx) {
  ctx.con.TextMode();
  Bell(ctx);
  ctx.con.PrintAt(7, 15, ctx.traits.pickerNotFound);
  WaitKey(ctx);
}

}  // namespace

void BillingRegisterReport(Context& ctx, ReportContext& rc) {
  // The register is text, one line per billed customer, not records: its
  // count is not used, so it is not taken, and a register of a billing of
  // any number of customers opens.
  PickRequest request = picks::BillingRegister();
  request.recordLength = 0;
  std::optional<PickResult> picked = PickDataFile(ctx, request);
  if (!picked) return;
  std::optional<Destination> dest = ChooseDestination(ctx);
  if (!dest) return;
  ctx.con.TextMode();
  if (*dest == Destination::kPrinter && !AlignPaper(ctx, "PRINTING BILLING REGISTER REPORT")) {
    return;
  }
  std::optional<std::vector<BillingRegisterLine>> lines =
      ReadRegisterLines(ctx.fs, picked->fullName);
  if (!lines) {
    Vanished(ctx);
    return;
  }

  ReportWriter out(ctx, *dest);
  // Escape at a page pause does not end this report.
  ReportPage page(out,
                  PageRules{
                      .screenHeaderLines = 5,
                      .printerHeaderLines = 5,
                      .breakBeforeItem = false,
                      .screenLimit = 22,
                      .printerLimit = 56,
                      .formFeedEndsLine = false,
                      .pauseText = std::string(kPause),
                      .escapeAtPauseAbandons = false,
                  },
                  [&](int n) { Header(out, ctx, rc, picked->fullName, n); });
  std::array<double, 4> totals{};
  for (const BillingRegisterLine& line : *lines) {
    page.BeginItem();
    totals[0] += line.previous;
    totals[1] += line.payments;
    totals[2] += line.charges;
    totals[3] += line.billed;
    out.Put(line.text).EndLine();
    page.EndItem(1);
  }

  // The totals follow the last line, without a new header.
  for (int col : kColumns) out.Tab(col).Put("---------");
  out.EndLine();
  out.Tab(26).Put("Totals:");
  for (size_t i = 0; i < kColumns.size(); ++i) {
    out.Tab(kColumns[i]).Put(FormatMask(totals[i], "#####.##"));
  }
  out.EndLine();
  if (out.ToPrinter()) {
    if (page.Line() != 0) out.FormFeed(true);
    ShowPrinterFailure(ctx, out);
  } else {
    out.Pause(kPause);
  }
}

}  // namespace relk
