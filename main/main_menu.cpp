/*
 * Paints the sign-on screen with its framed banner and serves the main menu on it. DrawSignOn lays
 * down the frame, then the banner inside it and the menu text below, and MainMenu reads
 * one-character answers at the prompt. An answer hands over to another program, opens the reports
 * menu or ends the program by an exception, since the loop has no way back to its caller.
 */
#include "main/main_menu.h"

#include <string>

#include "common/editor.h"
#include "common/screen.h"
#include "main/reports_menu.h"
#include "main/start.h"

namespace relk {
namespace {

// Takes ints because codes above 127 would not fit a signed char in a braced list.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

// The four banner letters, 5 columns by 3 rows each, in box-drawing characters.
const std::string kLetters[4][3] = {
    {Bytes({201, 205, 205, 205, 187}), Bytes({204, 205, 203, 205, 188}),
     Bytes({202, 32, 200, 205, 190})},  // R
    {Bytes({201, 205, 205, 205, 205}), Bytes({204, 205, 205, 205, 32}),
     Bytes({200, 205, 205, 205, 205})},  // E
    {Bytes({214, 32, 32, 32, 32}), Bytes({186, 32, 32, 32, 32}),
     Bytes({200, 205, 205, 205, 205})},  // L
    {Bytes({214, 32, 32, 218, 217}), Bytes({199, 196, 196, 180, 32}),
     Bytes({208, 32, 32, 192, 191})},  // K
};

constexpr int kFrameLeft = 6;
constexpr int kFrameRight = 76;
constexpr int kBannerLeft = 8;
constexpr int kBannerRight = 74;

// Each row is one string of 74 - 8 + 1 = 67 characters, and offsets into it are screen columns
// less 8: the letters start at columns 16, 24, 32 and 40, which are offsets 8, 16, 24 and 32.
void DrawBanner(Context& ctx) {
  const int width = kBannerRight - kBannerLeft + 1;
  for (int row = 2; row <= 7; ++row) {
    std::string line(static_cast<size_t>(width), ' ');
    if (row >= 3 && row <= 5) {
      for (int l = 0; l < 4; ++l) {
        size_t at = static_cast<size_t>(16 + 8 * l - kBannerLeft);
        line.replace(at, 5, kLetters[l][row - 3]);
        if (row == 5) line[at + 5] = static_cast<char>(254);
      }
    }
    // The count replaced equals the length of the text, here and in the next line; with another
    // count the row would change its width and no longer meet the frame.
    if (row == 4) line.replace(static_cast<size_t>(54 - kBannerLeft), 12, "Version 3.09");
    if (row == 5) line.replace(static_cast<size_t>(54 - kBannerLeft), 18, "December 24, 1989 ");
    ctx.con.PrintAt(row, kBannerLeft, line);
  }
}

void DrawFrame(Context& ctx) {
  // 69 characters fill columns 7 to 75, between the corners at 6 and 76.
  const std::string rule(static_cast<size_t>(kFrameRight - kFrameLeft - 1), static_cast<char>(205));
  ctx.con.PrintAt(1, kFrameLeft,
                  std::string(1, static_cast<char>(201)) + rule + static_cast<char>(187));
  for (int row = 2; row <= 7; ++row) {
    ctx.con.PrintAt(row, kFrameLeft, std::string(1, static_cast<char>(186)));
    ctx.con.PrintAt(row, kFrameRight, std::string(1, static_cast<char>(186)));
  }
  ctx.con.PrintAt(8, kFrameLeft,
                  std::string(1, static_cast<char>(200)) + rule + static_cast<char>(188));
}

}  // namespace

void DrawSignOn(Context& ctx) {
  const ColourScheme& c = ctx.colours;
  StartScreen(ctx, c.box);
  DrawFrame(ctx);
  ctx.con.Color(0, c.box);
  DrawBanner(ctx);
  UseHeading(ctx);
  const std::string& name = ctx.settings.companyName;
  PrintCentred(ctx, 10, name);
  ctx.con.PrintAt(13, 35, "MAIN MENU");
  ctx.con.PrintAt(14, 26, "0 - Exit to Operating System");
  ctx.con.PrintAt(15, 26, "1 - Receivables Menu");
  ctx.con.PrintAt(16, 26, "2 - Category Maintenance");
  ctx.con.PrintAt(17, 26, "3 - " + ctx.settings.idTitleCapitalised + " Maintenance");
  ctx.con.PrintAt(18, 26, "4 - Reports Menu");
  ctx.con.PrintAt(19, 26, "5 - Utility Menu");
  ctx.con.PrintAt(22, 30, "Enter Selection: ");
  DrawBlockBox(ctx, 11, 21, 24, 56);
  UseHeading(ctx);
}

void MainMenu(Context& ctx) {
  RelkState state;  // kept until the program ends
  for (;;) {
    DrawSignOn(ctx);
    // An answer that matches nothing is asked again on the same screen; only a true result from
    // ReportsMenu has everything drawn anew.
    for (bool redraw = false; !redraw;) {
      // Column 47 is the first after the prompt, which starts at column 30 and is 17 characters
      // long.
      ctx.con.Locate(22, 47);
      ctx.con.ShowCursor(true);
      std::string answer = EditTextAtCursor(ctx, 1, "0");
      if (answer == "0" || ctx.escape) {
        UseHeading(ctx);
        ctx.con.TextMode();
        throw ProgramExit{0, ""};
      }
      if (answer == "1") RelkHandOver(ctx, "RELKARM3");
      if (answer == "2") RelkHandOver(ctx, "RELKTCM3");
      if (answer == "3") RelkHandOver(ctx, "RELKCUS3");
      if (answer == "5") RelkHandOver(ctx, "RELKUTL3");
      if (answer == "4") redraw = ReportsMenu(ctx, state);
    }
  }
}

}  // namespace relk
