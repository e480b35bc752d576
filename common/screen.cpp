/*
 * Draws shared screen elements and waits for keys by sending colour, cursor and text calls to the
 * console in ctx. Colour is console state: PrintCentred and AlignPaper set none and print in
 * whatever was chosen last, while ShowNotice and PauseLine leave a different one behind. Waits go
 * through WaitKey, which records Escape in ctx.escape and resets that flag on entry, so a caller
 * must test it before the next wait.
 */
#include "common/screen.h"

#include "common/numbers.h"

namespace relk {

// Halves go to the even column: 21 characters give 29.5, so 30, and 23 give 28.5, so 28.
int CentreColumn(std::string_view text) {
  return static_cast<int>(RoundHalfEven(40.0 - static_cast<double>(text.size()) / 2.0));
}

void PrintCentred(Context& ctx, int row, std::string_view text) {
  ctx.con.PrintAt(row, CentreColumn(text), text);
}

void PrintPrinterReason(Context& ctx, int row) {
  const std::string reason = ctx.printer.FailureReason();
  if (reason.empty()) return;
  const int r = ctx.con.Row();
  const int c = ctx.con.Col();
  // 78 characters still centre at column 1; 79 would give 0.5, which rounds to 0.
  PrintCentred(ctx, row, reason.substr(0, 78));
  ctx.con.Locate(r, c);
}

void UseHeading(Context& ctx) {
  ctx.con.Color(ctx.colours.heading, ctx.colours.background);
}
void UseText(Context& ctx) {
  ctx.con.Color(ctx.colours.text, ctx.colours.background);
}
void UseBox(Context& ctx) {
  ctx.con.Color(ctx.colours.box, ctx.colours.background);
}
void UsePlaceholder(Context& ctx) {
  ctx.con.Color(ctx.colours.placeholder, ctx.colours.background);
}

void StartScreen(Context& ctx, int foreground) {
  ctx.con.Color(foreground, ctx.colours.background, ctx.colours.background);
  ctx.con.TextMode();
}

void StartPlainScreen(Context& ctx) {
  ctx.con.Color(15, 0, 0);
  ctx.con.TextMode();
}

Key WaitKey(Context& ctx) {
  ctx.escape = false;
  Key k = ctx.con.ReadKey();
  if (!k.empty() && k[0] == keys::kEscapeChar) ctx.escape = true;
  return k;
}

void ShowNotice(Context& ctx, std::string_view text) {
  int fg = ctx.colours.text + (ctx.traits.noticeBlinks ? 16 : 0);
  ctx.con.Color(fg, ctx.colours.background);
  int c = CentreColumn(text);
  ctx.con.Locate(1, c);
  Bell(ctx);
  ctx.con.Print(text);
  WaitKey(ctx);
  UseHeading(ctx);
  // The same column and length overwrite exactly the notice, and heading colour stays active for
  // the caller.
  ctx.con.Locate(1, c);
  ctx.con.Print(std::string(text.size(), ' '));
}

void DrawBlockBox(Context& ctx, int top, int bottom, int left, int right) {
  UseBox(ctx);
  std::string top_line(static_cast<size_t>(right - left + 1), static_cast<char>(220));
  std::string bottom_line(static_cast<size_t>(right - left + 1), static_cast<char>(223));
  ctx.con.PrintAt(top, left, top_line);
  for (int r = top + 1; r < bottom; ++r) {
    ctx.con.PrintAt(r, left, std::string(1, static_cast<char>(221)));
    ctx.con.PrintAt(r, right, std::string(1, static_cast<char>(222)));
  }
  ctx.con.PrintAt(bottom, left, bottom_line);
}

void PauseLine(Context& ctx, std::string_view text) {
  UseHeading(ctx);
  ctx.con.PrintAt(25, 1, text);
  UseText(ctx);
  WaitKey(ctx);
}

void Bell(Context& ctx) {
  ctx.con.Bell();
}

void HandOver(Context& ctx, std::string_view module, const HandOverPrompt& prompt) {
  for (int attempt = 1;; ++attempt) {
    UseHeading(ctx);
    ctx.con.TextMode();
    // Success leaves by exception with code 0 and the module's name. The first failure shows the
    // prompt and retries after any key, Escape included; the second throws code 1 with no module.
    if (ctx.launcher.Start(module)) throw ProgramExit{0, std::string(module)};
    if (attempt == 2) throw ProgramExit{1, ""};
    int c = prompt.lines.empty() ? 1 : CentreColumn(prompt.lines.front());
    Bell(ctx);
    for (size_t i = 0; i < prompt.lines.size(); ++i)
      ctx.con.PrintAt(7 + static_cast<int>(i), c, prompt.lines[i]);
    ctx.con.ShowCursor(true);
    WaitKey(ctx);
  }
}

bool AlignPaper(Context& ctx, std::string_view progress) {
  ctx.con.Locate(7, 10);
  ctx.con.ShowCursor(true);
  ctx.con.Print("Align Paper and press key when ready ...");
  WaitKey(ctx);
  // Escape returns before the screen is cleared, so the prompt is still standing.
  if (ctx.escape) return false;
  ctx.con.TextMode();
  PrintCentred(ctx, 7, progress);
  // Shown before the print run's work begins, and left standing while it
  // prints: a slow printer or a long file leaves no stale prompt.
  ctx.con.Refresh();
  return true;
}

}  // namespace relk
