// A file system for tests of updates of several files: its n-th host step
// (WriteNewHostFile, RenameHostFile, SyncHostFolder, RemoveHostFile,
// HostEntryPresent, ReadHostFile) fails, or stops the program there.
#pragma once

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace relk::test {

// Thrown by FaultyFileSystem: nothing after the step runs, as when
// the program is killed there.
struct Killed {};

enum class Fault {
  kNone,             // every step runs; Steps() counts them
  kFail,             // the step returns failure (errno EIO, LastError "step <n>")
  kKill,             // Killed is thrown before the step
  kKillHalfWritten,  // a file step writes half the file, then Killed (others: as kKill)
};

// A file system whose n-th host step fails (returns failure) or stops the
// program (before the step, or with the new file of the step half written).
class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem(std::filesystem::path root, int at, Fault fault)
      : FileSystem(std::move(root)), at_(at), fault_(fault) {}
  int Steps() const { return steps_; }

  bool WriteNewHostFile(const std::filesystem::path& path, std::string_view bytes) override {
    if (fault_ == Fault::kKillHalfWritten && steps_ + 1 == at_) {
      ++steps_;
      (void)FileSystem::WriteNewHostFile(path, bytes.substr(0, bytes.size() / 2));
      throw Killed{};
    }
    return Go() && FileSystem::WriteNewHostFile(path, bytes);
  }
  bool RenameHostFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Go() && FileSystem::RenameHostFile(from, to);
  }
  bool SyncHostFolder(const std::filesystem::path& dir) override {
    return Go() && FileSystem::SyncHostFolder(dir);
  }
  bool RemoveHostFile(const std::filesystem::path& path) override {
    return Go() && FileSystem::RemoveHostFile(path);
  }
  std::optional<bool> HostEntryPresent(const std::filesystem::path& path) const override {
    if (!Go()) return std::nullopt;
    return FileSystem::HostEntryPresent(path);
  }
  std::optional<std::string> ReadHostFile(const std::filesystem::path& path,
                                          size_t limit) const override {
    if (!Go()) return std::nullopt;
    return FileSystem::ReadHostFile(path, limit);
  }

 private:
  // Counts the step: false when it is to fail; throws when the program
  // stops here.
  bool Go() const {
    if (++steps_ != at_ || fault_ == Fault::kNone) return true;
    if (fault_ == Fault::kFail) {
      errno = EIO;
      Fail("step " + std::to_string(at_));
      return false;
    }
    throw Killed{};
  }

  int at_;
  Fault fault_;
  mutable int steps_ = 0;
};

}  // namespace relk::test
