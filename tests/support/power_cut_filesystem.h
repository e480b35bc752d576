// A file system for tests of power cuts: it models the page cache the way a
// disk behind it would lose it. Every operation goes to the real disk below
// the root as usual; beside it the file system keeps what a power cut would
// leave (the durable state): a file's content is durable once the file is
// synced, a folder's entries (new names, renames, removals) once the folder
// is synced. The syncs are seen where they happen, in fsync(2) itself (the
// test programs are linked with fsync wrapped), so a sync that the code
// under test leaves out, or makes on the wrong file or folder, is missed.
//
// Its n-th step (an operation that changes the disk; a whole-file rewrite
// is its steps WriteNewHostFile, RenameHostFile, SyncHostFolder) is not
// carried out:
// Killed is thrown before it, as when the power goes there. PowerCut() then
// puts the folder below the root back as the disk would hold it after the
// cut: every change not yet durable dropped, or a seeded random choice of
// them kept. A file's content is either all its last synced content or all
// its content at the cut; a new file whose name is durable but whose
// content was never synced comes back empty.
//
// Use:
//   PowerCutFileSystem fs(dir.Path(), 7);
//   try { Change(fs); } catch (const Killed&) {}
//   fs.PowerCut(CutMode::kDropPending);
#pragma once

#include <sys/types.h>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/filesystem.h"
#include "tests/support/faulty_filesystem.h"

namespace relk::test {

enum class CutMode {
  kDropPending,      // nothing that was not synced survives
  kKeepSomePending,  // each change not synced survives or not, by the seed
};

class PowerCutFileSystem : public FileSystem {
 public:
  // cutAt 0: no step is cut (Steps() counts them). Only one of these may
  // watch the syncs of the process at a time.
  PowerCutFileSystem(std::filesystem::path root, int cutAt);
  ~PowerCutFileSystem() override;
  PowerCutFileSystem(const PowerCutFileSystem&) = delete;
  PowerCutFileSystem& operator=(const PowerCutFileSystem&) = delete;

  int Steps() const { return steps_; }
  // The disk below the root as the power cut leaves it; afterwards all of
  // it counts as durable.
  void PowerCut(CutMode mode, uint32_t seed = 0);

  // Is the descriptor's file or folder below the root?
  bool Watches(int fd) const;
  // Called for every fsync of the process while this file system watches,
  // in place of it for what is below the root.
  void Synced(int fd);

  std::optional<uint64_t> LengthForAppend(std::string_view name) override;
  bool WriteAt(std::string_view name, uint64_t offset, std::string_view bytes) override;
  bool Append(std::string_view name, std::string_view bytes) override;
  bool ReplaceCopy(std::string_view name, std::string_view bytes) override;
  bool Remove(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Sync(std::string_view name) override;
  int RemoveStaleTemporaries(const std::filesystem::path& folder) override;
  bool WriteNewHostFile(const std::filesystem::path& path, std::string_view bytes) override;
  bool RenameHostFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool SyncHostFolder(const std::filesystem::path& dir) override;
  bool RemoveHostFile(const std::filesystem::path& path) override;
  bool CreateHostFolder(const std::filesystem::path& dir) override;
  bool RemoveHostFolder(const std::filesystem::path& dir) override;

 private:
  // A file or folder on the disk (its device and inode).
  struct Node {
    dev_t dev = 0;
    ino_t ino = 0;
    auto operator<=>(const Node&) const = default;
  };
  using Entries = std::map<std::string, Node>;  // a folder's names

  // Counts a step; throws Killed at the one to cut.
  void Step();
  // Everything below the root counts as durable from now on.
  void TakeDurable();
  // Keeps the node from being reused while the model remembers it.
  void Pin(Node n, const std::filesystem::path& p);
  // The entries of a folder on the disk now; folders among them go to dirs.
  Entries List(const std::filesystem::path& dir, std::set<Node>& dirs) const;

  std::filesystem::path top_;  // the root, canonical
  int cutAt_;
  int steps_ = 0;
  std::map<Node, std::string> content_;  // the synced content of files
  std::map<Node, Entries> entries_;      // the synced entries of folders
  std::set<Node> dirs_;                  // the nodes that are folders
  std::map<Node, int> pins_;             // open descriptors, one per node
};

}  // namespace relk::test
