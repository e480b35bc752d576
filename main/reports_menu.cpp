#include "main/reports_menu.h"

namespace relk {

bool ReportsMenu(Context&) {
  return false;
}

}  // namespace relk
