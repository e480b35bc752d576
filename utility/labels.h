// Mailing labels: a label file of four lines per selected customer, made
// from the customer master file, and the printing of any label file, six
// printer lines a label, after optional test masks.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/customer_file.h"

namespace relk {

enum class LabelSelection { kAll = 1, kActive = 2, kInactive = 3, kPastDue = 4 };

// The four lines of one customer's label entry.
std::array<std::string, 4> LabelLines(const CustomerRecord& c);

// An ID as the range compares it: every blank removed, padded to 12.
std::string LabelKey(std::string_view id);

bool Selected(const CustomerRecord& c, LabelSelection s);

// The base name of the label file of a selection (before ".LBL").
std::string LabelBaseName(LabelSelection s, std::string_view idTitle);

// A label file split into labels of four lines; a last label with fewer
// lines keeps the lines it has. Lines end with CR LF (a bare LF is taken
// too).
std::vector<std::vector<std::string>> SplitLabels(std::string_view fileBytes);

}  // namespace relk
