/*
 * Queues file replacements and removals, then carries them out in the order queued, stopping at
 * the first failure.
 */
#include "common/commit.h"

namespace relk {

void Commit::Replace(std::string_view dosName, std::string bytes) {
  entries_.push_back({std::string(dosName), false, std::move(bytes)});
}

void Commit::Remove(std::string_view dosName) {
  entries_.push_back({std::string(dosName), true, {}});
}

CommitResult Commit::Run(const std::filesystem::path&) {
  CommitResult r;
  for (const Entry& e : entries_) {
    bool ok =
        e.remove ? (!fs_.Present(e.name) || fs_.Remove(e.name)) : fs_.ReplaceWhole(e.name, e.bytes);
    if (!ok) {
      // The queue is kept whole, so another Run starts again from the first entry.
      r.error = fs_.LastError();
      return r;
    }
  }
  entries_.clear();
  r.ok = true;
  return r;
}

}  // namespace relk
