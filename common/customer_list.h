// The customer look-up list of CUSTOMER.MAS, as RELKCUS3 and RELKARM3 show
// it: one customer a line, typed text searches (an ID prefix first, then a
// part of the name).
#pragma once

#include <string>
#include <string_view>

#include "common/choice_list.h"
#include "common/context.h"
#include "common/record_file.h"

namespace relk {

// A customer's line: ID, name, city, total owed with "#####.##", "I" for an
// inactive and "X" for an exempt customer; 77 characters.
std::string ListLine(std::string_view record);

// The record a search text finds: the first whose key starts with the text
// (capitals, blanks removed), else the first whose name holds the text
// (letters of either case); 0 when none does.
int SearchCustomers(const RecordSet& customers, std::string_view text);

// The list over these records (CUSTOMER.MAS in its order); the record
// chosen with Enter, 0 on Escape. enterMeans names what Enter does in the
// key line ("change", "take").
int LookUpCustomer(Context& ctx, const RecordSet& customers, int start = 1,
                   std::string_view enterMeans = "change");

}  // namespace relk
