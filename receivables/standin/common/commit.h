// Stand-in for the all-or-nothing commit until it is in common/: the same
// interface, carried out file by file (not all-or-nothing).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

struct [[nodiscard]] CommitResult {
  bool ok = false;
  std::string error;
  bool pending = false;
  explicit operator bool() const { return ok; }
};

class Commit {
 public:
  explicit Commit(FileSystem& fs) : fs_(fs) {}
  void Replace(std::string_view dosName, std::string bytes);
  void Remove(std::string_view dosName);
  bool Empty() const { return entries_.empty(); }
  CommitResult Run(const std::filesystem::path& journalFolder);

 private:
  struct Entry {
    std::string name;
    bool remove = false;
    std::string bytes;
  };
  FileSystem& fs_;
  std::vector<Entry> entries_;
};

}  // namespace relk
