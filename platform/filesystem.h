// DOS names on the host file system. Every data file is named the DOS way
// (a data path prefix followed by NAME.EXT); this layer finds the host file
// whatever the case of its name on disk and carries out the few file
// operations the programs need. Files are opened for one operation and
// closed again. Byte buffers are std::string (code page 437 bytes).
//
// Name mapping:
//  - "\" and "/" both separate directories.
//  - A drive letter ("C:", "C:\DATA\") stands for the folder named by the
//    environment variable RELK_DRIVE_C (for drive C) when it is set, and for
//    the installation folder (the root of this file system, normally the
//    current directory) otherwise.
//  - A name that starts with a separator is a host path from "/".
//  - Anything else is relative to the root of this file system.
//  - Each existing component is matched exactly first, then ignoring case;
//    a component that does not exist is used as given (the system gives new
//    names in capitals).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"

namespace relk {

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path root = std::filesystem::current_path());
  virtual ~FileSystem() = default;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path HostPath(std::string_view dosName) const;

  // Every open of a data file refuses an entry that is there but is not a
  // regular file (a folder, a FIFO, a device) without waiting on it, and
  // LastError() then reads "<name> is not a regular file". A link in place
  // of a data file is refused the same way, whatever it points to, with
  // "<name> is a link: the data folder must hold the files themselves"
  // (only the entry of the file itself: the folders on the way, the data
  // folder too, may be links).

  // The existence test: the file can be opened for reading.
  virtual bool Exists(std::string_view name) const;
  // Is there an entry of that name at all, whether or not it can be opened?
  // Tells a missing file from one that exists but cannot be read.
  virtual bool Present(std::string_view name) const;
  // Is there an entry of that name that is not a regular file (a link
  // included)? When there is, LastError() says so.
  virtual bool NotRegularFile(std::string_view name) const;
  // The length of an existing file; nullopt when it cannot be opened.
  virtual std::optional<uint64_t> Length(std::string_view name) const;
  // The length as found by opening for appending: a missing file is created
  // empty first. nullopt when that fails (no such directory, no rights).
  virtual std::optional<uint64_t> LengthForAppend(std::string_view name);
  // Up to n bytes from offset (fewer at the end of the file); nullopt when
  // the file cannot be opened or read.
  virtual std::optional<std::string> ReadAt(std::string_view name, uint64_t offset, size_t n) const;
  virtual std::optional<std::string> ReadAll(std::string_view name) const;
  // Writes in place at offset (the file is created when missing) and
  // syncs the file before returning; a failed sync is a failed write.
  virtual bool WriteAt(std::string_view name, uint64_t offset, std::string_view bytes);
  virtual bool Append(std::string_view name, std::string_view bytes);
  // Replaces the whole file: a temporary file in the same folder is written
  // and synced, renamed over the old one, and the folder synced. On failure
  // the temporary file is removed and the old file stays as it was. An
  // entry of that name that is not a regular file is never replaced. When
  // only the folder sync after the rename fails, the new file is in place
  // all the same: false, with LastFailureChangedFile().
  virtual bool ReplaceWhole(std::string_view name, std::string_view bytes);
  // The same for a file derived from others that can be made again at any
  // time (the sorted copy of a transaction file): a crash of the program
  // still leaves the old file or the new one, but nothing is forced to disk,
  // so making the copy costs no more than writing it.
  virtual bool ReplaceCopy(std::string_view name, std::string_view bytes);
  virtual bool Remove(std::string_view name);
  // Renames from over to in one atomic step (to is replaced when it exists)
  // and syncs the folder (a failure of that sync alone is not reported).
  virtual bool Rename(std::string_view from, std::string_view to);
  // Syncs a file's data to disk.
  virtual bool Sync(std::string_view name);
  // The names (up to the dot, in capitals) of the files in the folder of the
  // prefix whose extension is ext (compared ignoring case), in name order.
  virtual std::vector<std::string> List(std::string_view prefix, std::string_view ext) const;
  // Removes from a host folder the temporary files of ReplaceWhole that a
  // program ended in the middle of a save has left behind: regular files
  // named exactly as ReplaceWhole names them, whose program no longer runs
  // (or is this one). No other file is touched. Returns how many went.
  // The temporary files of an update of several files (".relk-commit-...")
  // go the same way: call this only after RecoverInterruptedCommit, so that
  // those an update's journal still names are never taken.
  virtual int RemoveStaleTemporaries(const std::filesystem::path& folder);
  // The same for the folder and the folders directly inside it (the copies
  // a billing keeps are written into a folder of the data folder).
  int RemoveStaleTemporariesBelow(const std::filesystem::path& folder);

  // Host-path steps of a change to several files (common/commit.*): no DOS
  // name mapping, one system step each, so that a test can fail or stop the
  // change at any of them.
  // Creates a new file (failing when there is one), writes the bytes, syncs
  // and closes it; a file that could not be written whole is removed again.
  virtual bool WriteNewHostFile(const std::filesystem::path& path, std::string_view bytes);
  // Renames from over to (replaced when it exists); not synced.
  virtual bool RenameHostFile(const std::filesystem::path& from, const std::filesystem::path& to);
  // Syncs a folder, so the renames and removals in it are on disk. A file
  // system that refuses to sync a folder as unsupported (EINVAL, ENOTSUP:
  // some network and FUSE file systems) puts them on disk in its own way:
  // that counts as synced. Every other error is a failure.
  virtual bool SyncHostFolder(const std::filesystem::path& dir);
  // Removes a file; one that is not there counts as removed.
  virtual bool RemoveHostFile(const std::filesystem::path& path);
  // Makes a folder whose parent exists; one that is there already counts as
  // made (a file of that name does not, nor a link, which LastError() then
  // names as a link in place of a data file).
  virtual bool CreateHostFolder(const std::filesystem::path& dir);
  // Removes an empty folder; one that is not there counts as removed.
  virtual bool RemoveHostFolder(const std::filesystem::path& dir);
  // Is there an entry (file, folder, link) of that path? nullopt when that
  // cannot be told (its folder cannot be searched, say).
  virtual std::optional<bool> HostEntryPresent(const std::filesystem::path& path) const;
  // Is there a folder of that path (a link to one counts)?
  bool HostFolderPresent(const std::filesystem::path& dir) const;
  // The empty folders directly in dir (not links), in no set order; none
  // when dir cannot be read.
  std::vector<std::filesystem::path> EmptyHostFoldersIn(const std::filesystem::path& dir) const;
  // The first limit bytes of a file (all of a smaller one); nullopt when it
  // cannot be read.
  virtual std::optional<std::string> ReadHostFile(const std::filesystem::path& path,
                                                  size_t limit) const;
  // The length and modification time of a file or folder (the link
  // followed); nullopt when it cannot be told.
  std::optional<FileStamp> HostFileStamp(const std::filesystem::path& path) const;

  // What went wrong in the last failed operation, for messages:
  // "<name>: <the system's reason>" or one of the texts above.
  const std::string& LastError() const { return lastError_; }
  // Did the last failed operation change the file all the same? Only a
  // whole-file rewrite whose folder could not be synced: the new file is in
  // place, but a power cut may yet take the change back.
  bool LastFailureChangedFile() const { return failedAfterChange_; }

 protected:
  // The system call that syncs an open file or folder (fsync(2)): a test
  // can make it fail with the errno of a file system.
  virtual int SyncDescriptor(int fd) const;
  void Fail(const std::string& what) const;
  // As Fail, for a step after the file was changed.
  void FailAfterChange(const std::string& what) const;
  void FailNotRegular(std::string_view name) const;
  void FailLink(std::string_view name) const;

 private:
  // Opens a data file with open(2) flags; -1 (and LastError()) when it
  // cannot be opened or is not a regular file. A FIFO never blocks the open.
  int OpenData(std::string_view name, int flags) const;
  // Is the entry at p (not what a link points to) there and not a regular
  // file? Then LastError() says so. A folder is let through when
  // folderToRename (the rename over it fails by itself).
  bool RefuseEntry(std::string_view name, const std::filesystem::path& p,
                   bool folderToRename) const;
  // Opens the file for writing (created when missing), writes the bytes at
  // offset (or at the end with O_APPEND) and closes it.
  bool Replace(std::string_view name, std::string_view bytes, bool durable);
  bool WriteOnce(std::string_view name, int flags, uint64_t offset, std::string_view bytes);
  // Syncs a folder as SyncHostFolder does; errno tells a failure.
  bool SyncFolder(const std::filesystem::path& dir) const;

  std::filesystem::path root_;
  mutable std::string lastError_;
  mutable bool failedAfterChange_ = false;
};

// An advisory lock on a data folder, held while a program runs. The lock is
// not inherited by a program started through the hand-over.
class DirectoryLock {
 public:
  // nullopt when another program holds the lock. A folder that cannot be
  // opened gives a lock that holds nothing (the programs report a missing
  // folder in their own words).
  static std::optional<DirectoryLock> Acquire(const std::filesystem::path& dir);
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace relk
