// Option "6 - <Title> Account Inquiry": a customer's amounts and its
// transactions in the posting log and in a chosen transaction file, a
// screen at a time. Nothing is written.
#pragma once

#include "common/context.h"

namespace relk {

void AccountInquiry(Context& ctx);

}  // namespace relk
