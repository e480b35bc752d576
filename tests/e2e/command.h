// A built program or a host command run without a terminal: standard input
// from given bytes, standard output and error read apart, the exit status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace relk::test {

struct CommandResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs args[0] (a name found on PATH, or a path) with args, input on its
// standard input, in workdir (empty: the current folder), with the
// environment changed by env (NAME=VALUE sets a variable, NAME alone removes
// it); throws when it cannot be started.
CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input = "",
                         const std::filesystem::path& workdir = {},
                         const std::vector<std::string>& env = {});

}  // namespace relk::test
