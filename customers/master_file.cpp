#include "customers/master_file.h"

#include <algorithm>

#include "common/screen.h"

namespace relk {

MasterFile ReadMasterFile(Context& ctx) {
  MasterFile m;
  m.name = ctx.settings.DataFile(kCustomerFileName);
  CustomerFile file(ctx.fs, m.name);
  // Only a file that is not there at all is missing: one that is there but
  // cannot be read is never replaced by a new file.
  if (!ctx.fs.Present(m.name)) {
    m.state = MasterState::kMissing;
    return m;
  }
  ReadAllResult r = file.Records().ReadAllRecords();
  m.length = r.length;
  // The file was present a moment ago, so "missing" from the read means that it could not be read.
  if (r.state == FileState::kMissing) {
    m.state = MasterState::kUnreadable;
    m.error = ctx.fs.LastError();
  } else if (r.state == FileState::kTooLarge) {
    // Tested before the partial tail, so a file with both faults is reported as too large. Records
    // are handed over only in the last branch; otherwise they stay empty.
    m.state = MasterState::kTooLarge;
  } else if (r.partialTail) {
    m.state = MasterState::kPartial;
  } else {
    m.state = MasterState::kOk;
    m.records = std::move(r.records);
  }
  return m;
}

std::vector<std::string> MasterProblem(const MasterFile& m) {
  switch (m.state) {
    case MasterState::kOk:
    case MasterState::kMissing:
      return {};
    case MasterState::kUnreadable:
      if (m.error.empty()) return {m.name + " cannot be read.", "The file is left as it is."};
      return {m.name + " cannot be read:", m.error, "The file is left as it is."};
    case MasterState::kPartial:
      return {m.name + " is " + std::to_string(m.length) + " bytes long, which is not",
              "a whole number of " + std::to_string(kCustomerRecordLength) +
                  "-byte records: the last record is damaged.",
              "The file is left as it is; nothing can be added, changed",
              "or deleted until it is restored from a backup."};
    case MasterState::kTooLarge:
      return {m.name + " holds more than " + std::to_string(kMaxRecords) + " records,",
              "more than the programs can number.",
              "The file is left as it is; nothing can be added, changed",
              "or deleted until it is restored from a backup."};
  }
  return {};
}

namespace {

// The lines as they fit the screen: a line wider than the screen is broken
// at its last blank that fits (a word wider than the screen is cut).
std::vector<std::string> FitToScreen(const std::vector<std::string>& given) {
  constexpr size_t kWidth = 78;
  std::vector<std::string> lines;
  for (std::string rest : given) {
    while (rest.size() > kWidth) {
      size_t cut = rest.rfind(' ', kWidth);
      if (cut == std::string::npos || cut == 0) cut = kWidth;
      lines.push_back(rest.substr(0, cut));
      rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
  }
  return lines;
}

}  // namespace

void ShowMessage(Context& ctx, const std::vector<std::string>& given) {
  const std::vector<std::string> lines = FitToScreen(given);
  StartScreen(ctx, ctx.colours.heading);
  UseText(ctx);
  std::string widest;
  for (const std::string& l : lines)
    if (l.size() > widest.size()) widest = l;
  const int col = std::max(1, CentreColumn(widest));
  int row = 7;
  Bell(ctx);
  for (const std::string& l : lines) ctx.con.PrintAt(row++, col, l);
  ctx.con.PrintAt(row + 1, col, "Key to CONTINUE ...");
  ctx.con.ShowCursor(true);
  WaitKey(ctx);
  UseHeading(ctx);
}

}  // namespace relk
