// Screen conventions shared by every program: colour roles, centring, the
// block box, row-1 notices, the pause line, the bell, and the hand-over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"

namespace relk {

// 40 - length / 2, rounded half to even.
int CentreColumn(std::string_view text);

// Prints the text on the row, starting at its centring column.
void PrintCentred(Context& ctx, int row, std::string_view text);
// Before a print run: "Align Paper and press key when ready ...", then the
// progress message centred on row 7, shown at once. false on Escape.
bool AlignPaper(Context& ctx, std::string_view progress);

// The reason the printer gave for refusing bytes, when it gave one, centred
// on the row; the cursor stays where it stood.
void PrintPrinterReason(Context& ctx, int row);

// Colour roles on the background colour.
void UseHeading(Context& ctx);
void UseText(Context& ctx);
void UseBox(Context& ctx);
void UsePlaceholder(Context& ctx);
// Text mode in the given foreground on the scheme's background, with the
// border in the background colour: clears the screen.
void StartScreen(Context& ctx, int foreground);
// The fixed bright white on black (border 0) of the system file messages.
void StartPlainScreen(Context& ctx);

// Clears the escape flag, waits for one key (nothing echoed), and sets the
// flag when the key is Escape.
Key WaitKey(Context& ctx);

// A notice on row 1: centred, bell, wait for a key, erased again.
void ShowNotice(Context& ctx, std::string_view text);

// Half-block box in the box colour.
void DrawBlockBox(Context& ctx, int top, int bottom, int left, int right);

// Heading colour, row 25 column 1, the text; text colour; WaitKey.
void PauseLine(Context& ctx, std::string_view text);

void Bell(Context& ctx);

// The prompt that a failed hand-over shows before its one retry: the lines
// start at the centre column of the first, from row 7; the cursor is shown
// at the end of the last line.
struct HandOverPrompt {
  std::vector<std::string> lines;
};

// Starts module and ends this program (ProgramExit). When the start fails:
// the prompt, a key, one more attempt; a second failure ends the program.
[[noreturn]] void HandOver(Context& ctx, std::string_view module, const HandOverPrompt& prompt);

}  // namespace relk
