// Option "6 - <Title> Account Inquiry": a transaction file is chosen, then
// customers one by one: for each its amounts, its ledger (the whole posted
// history with the running balance, a screen at a time, PgDn/Enter and
// PgUp, Escape to go on), then its transactions in the posting log and in
// the chosen file, a screen at a time. Nothing is written.
#pragma once

#include "common/context.h"

namespace relk {

void AccountInquiry(Context& ctx);

}  // namespace relk
