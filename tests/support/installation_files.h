// Every file of a temporary installation (the system file, the data folder,
// the kept copies), by path relative to its folder; the temporary files and
// notes of a commit that never reached its journal (left for the start-up
// clean-up) aside. For comparing an installation before and after a change.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "common/commit.h"
#include "tests/support/harness.h"

namespace relk::test {

inline std::map<std::string, std::string> InstallationFiles(const TempDir& dir) {
  std::map<std::string, std::string> out;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
    const std::string file = e.path().filename().string();
    if (!e.is_regular_file() || IsCommitTemporaryName(file) || IsCommitNoteName(file)) continue;
    const std::string name = std::filesystem::relative(e.path(), dir.Path()).string();
    out[name] = dir.Read(name);
  }
  return out;
}

}  // namespace relk::test
