// Files of fixed-length records: no header, no separators; record n starts
// at (n - 1) x length. Every operation opens the file and closes it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

// Record numbers are 16-bit in every program.
inline constexpr int kMaxRecords = 32767;

// The record count of a length: length / record length, halves to even.
double RecordCountOf(uint64_t length, size_t recordLength);

enum class FileState {
  kOk,
  kMissing,   // cannot be opened (no such file or folder, no rights)
  kTooLarge,  // more than 32 767 records: refused, never wrapped around
};

struct CountResult {
  FileState state = FileState::kMissing;
  int count = 0;
  uint64_t length = 0;  // bytes, when the file could be opened
  bool ok() const { return state == FileState::kOk; }
};

// A message for a count that failed, naming the file.
std::string CountProblem(const CountResult& r, std::string_view fullName);

// The records of a whole file, held one after another in memory, for work
// on a file as a whole (sorting, reordering, inserting in key order).
// Records are numbered from 1, as in the file.
class RecordSet {
 public:
  explicit RecordSet(size_t recordLength) : length_(recordLength) {}
  RecordSet(size_t recordLength, std::string bytes);

  size_t RecordLength() const { return length_; }
  int Count() const { return length_ == 0 ? 0 : static_cast<int>(bytes_.size() / length_); }
  std::string_view Get(int n) const;
  // Each of these takes exactly RecordLength() bytes.
  void Set(int n, std::string_view record);
  // The record becomes number n; n = Count() + 1 appends.
  void Insert(int n, std::string_view record);
  void Append(std::string_view record) { Insert(Count() + 1, record); }
  void Erase(int n);
  const std::string& Bytes() const { return bytes_; }
  // For work in place on the records (the sort); the size must stay a whole
  // number of records.
  std::string& MutableBytes() { return bytes_; }

 private:
  size_t Offset(int n) const { return static_cast<size_t>(n - 1) * length_; }
  size_t length_;
  std::string bytes_;
};

struct [[nodiscard]] ReadAllResult {
  FileState state = FileState::kMissing;
  RecordSet records{0};
  uint64_t length = 0;       // bytes on disk, when the file could be opened
  bool partialTail = false;  // the length is not a whole number of records
  bool ok() const { return state == FileState::kOk; }
};

enum class WriteStatus {
  kOk,
  kTooMany,  // more than 32 767 records: nothing was written
  kFailed,   // the write failed: the old file is as it was
};

struct [[nodiscard]] WriteResult {
  WriteStatus status = WriteStatus::kFailed;
  std::string error;  // what went wrong, for a message ("<file>: <reason>")
  // kFailed only: the new file is in place all the same (its folder could
  // not be synced, so a power cut may yet take the change back).
  bool changed = false;
  bool ok() const { return status == WriteStatus::kOk; }
  explicit operator bool() const { return ok(); }
};

// The messages of a save that failed, the same in every program: what went
// wrong (the file being saved and the system's reason, "<file>: <reason>")
// and what became of the file.
// A save that failed before the change counts as made: "<error>. Nothing
// was changed."
std::string NothingChangedText(std::string_view error);
// The message for a failed WriteResult.
std::string SaveFailureText(const WriteResult& r);
// A record written in place (RecordFile::Write) whose write or sync failed:
// the record may be on disk, in part, or not at all.
std::string RecordWriteFailureText(std::string_view error);

// The records of a file that must be a whole number of records, as the
// posting of transactions requires: kMissing when it cannot be opened,
// partialTail (with no records) when its length is not a whole number of
// records, kTooLarge beyond 32 767 records.
ReadAllResult ReadWholeRecords(const FileSystem& fs, std::string_view name, size_t length);

class RecordFile {
 public:
  // blank: the bytes of an empty record (blanks for texts, zeros for
  // numbers); a partial last record reads as its bytes followed by the rest
  // of blank.
  RecordFile(FileSystem& fs, std::string fullName, std::string blank);

  const std::string& Name() const { return name_; }
  size_t Length() const { return blank_.size(); }

  // Count of an existing file; a missing one is kMissing.
  CountResult Count() const;
  // Count as found by opening for appending: a missing file is created empty.
  CountResult CountCreating();
  // Record n (1-based), exactly Length() bytes; nullopt when the file cannot
  // be read or n lies beyond the last (partial) record.
  std::optional<std::string> Read(int n) const;
  // Writes record n in place (n = count + 1 appends) and syncs the file;
  // false (and the file layer's LastError) when a step fails.
  bool Write(int n, std::string_view bytes);
  bool Append(std::string_view bytes);
  // Every record of the file, counted by the record count rule: a partial
  // last record that counts reads as its bytes followed by the rest of an
  // empty record, one too small to count is left out; partialTail tells
  // either case. More than 32 767 records is kTooLarge, with no records.
  ReadAllResult ReadAllRecords() const;
  // Replaces the whole file by these records through the atomic rewrite:
  // on failure the old file stays as it was.
  WriteResult ReplaceAllRecords(const RecordSet& records);

 private:
  FileSystem& fs_;
  std::string name_;
  std::string blank_;
};

}  // namespace relk
