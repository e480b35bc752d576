// Files of fixed-length records: no header, no separators; record n starts
// at (n - 1) x length. Every operation opens the file and closes it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
  // Writes record n in place (n = count + 1 appends) and flushes.
  bool Write(int n, std::string_view bytes);
  bool Append(std::string_view bytes);
  // All records, for whole-file work (sorting, reordering).
  std::optional<std::string> ReadAllBytes() const;

 private:
  FileSystem& fs_;
  std::string name_;
  std::string blank_;
};

}  // namespace relk
