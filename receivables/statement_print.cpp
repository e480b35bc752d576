/*
 * Reduces the three outcomes of PrintBytes to one question: were the bytes printed or not?
 */
#include "receivables/statement_print.h"

#include "receivables/screen_support.h"

namespace relk {

bool PrintStreamBytes(Context& ctx, std::string_view bytes, std::string_view progress,
                      std::string_view refusal) {
  return PrintBytes(ctx, bytes, progress, refusal) == Printed::kPrinted;
}

}  // namespace relk
