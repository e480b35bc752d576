// A folder of its own under the system's temporary folder for a benchmark's
// installation, made when the benchmark's files are and removed with them.
// The classes that write those files derive from it and write below root_.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace relk {

class BenchFolder {
 public:
  explicit BenchFolder(std::string_view tag) {
    std::random_device rd;
    root_ =
        std::filesystem::temp_directory_path() / (std::string(tag) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  const std::filesystem::path& Root() const { return root_; }

 protected:
  std::filesystem::path root_;
};

}  // namespace relk
