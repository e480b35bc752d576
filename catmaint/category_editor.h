// The transaction category editor: one screen with the six lines of a
// category, the summary categories below, and a line prompt. Adding appends
// new categories one after the other; changing rewrites one chosen by
// number. The deletion screen uses the same screen and record loading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catmaint/state.h"
#include "common/context.h"
#include "common/transcat_file.h"

namespace relk {

// The editor is laid out from the label "1. Title: ": 44 columns wide,
// starting in column 18.
inline constexpr int kEditorLeft = 18;
inline constexpr int kEditorWidth = 44;

// Draws the box, the labels, the summary category list and the title.
void DrawCategoryEditor(Context& ctx, const CatMaintState& st, std::string_view title);

// Shows a loaded category in the editor fields (change and delete).
void ShowCategory(Context& ctx, const TransCatRecord& r);

// The number of categories on file, counted by opening TRANS.CAT for
// appending (a missing file is created empty). A file that cannot be used
// (no data folder, too many records, a length that is no whole number of
// records) is reported in a row-1 notice and gives nullopt.
std::optional<int> CountCategories(Context& ctx);
// Category n, or nullopt after a notice when it cannot be read.
std::optional<TransCatRecord> LoadCategory(Context& ctx, int n);
// Writes category n whole; false after a notice when the write failed.
bool SaveCategory(Context& ctx, int n, const TransCatRecord& r);

// Options "1 - Add Transaction Category" and "2 - Change Transaction
// Category"; both return to the transaction category menu.
void AddCategories(Context& ctx, CatMaintState& st);
void ChangeCategories(Context& ctx, CatMaintState& st);

}  // namespace relk
