#include "common/record_file.h"

namespace relk {

double RecordCountOf(uint64_t length, size_t recordLength) {
  if (recordLength == 0) return 0;
  // Exact integer arithmetic: a remainder of more than half a record counts
  // one more, exactly half rounds to the even count.
  uint64_t whole = length / recordLength;
  uint64_t twice = 2 * (length % recordLength);
  if (twice > recordLength || (twice == recordLength && whole % 2 == 1)) ++whole;
  return static_cast<double>(whole);
}

namespace {

CountResult CountFromLength(std::optional<uint64_t> length, size_t recordLength) {
  CountResult r;
  if (!length) return r;  // kMissing
  r.length = *length;
  double count = RecordCountOf(*length, recordLength);
  if (count > kMaxRecords) {
    // Record numbers are 16-bit: such a file is refused, never wrapped.
    r.state = FileState::kTooLarge;
    return r;
  }
  r.state = FileState::kOk;
  r.count = static_cast<int>(count);
  return r;
}

}  // namespace

std::string CountProblem(const CountResult& r, std::string_view fullName) {
  switch (r.state) {
    case FileState::kOk:
      return "";
    case FileState::kMissing:
      return std::string(fullName) + " cannot be opened";
    case FileState::kTooLarge:
      return std::string(fullName) + " holds more than 32767 records";
  }
  return "";
}

RecordFile::RecordFile(FileSystem& fs, std::string fullName, std::string blank)
    : fs_(fs), name_(std::move(fullName)), blank_(std::move(blank)) {}

CountResult RecordFile::Count() const {
  return CountFromLength(fs_.Length(name_), blank_.size());
}

CountResult RecordFile::CountCreating() {
  return CountFromLength(fs_.LengthForAppend(name_), blank_.size());
}

std::optional<std::string> RecordFile::Read(int n) const {
  if (n < 1 || n > kMaxRecords) return std::nullopt;
  const size_t length = blank_.size();
  auto bytes = fs_.ReadAt(name_, static_cast<uint64_t>(n - 1) * length, length);
  if (!bytes || bytes->empty()) return std::nullopt;
  // A partial last record (a file length that is not a whole number of
  // records) reads as the bytes that are there followed by the rest of an
  // empty record: blanks for texts, zeros for numbers.
  if (bytes->size() < length) bytes->append(blank_, bytes->size(), std::string::npos);
  return bytes;
}

bool RecordFile::Write(int n, std::string_view bytes) {
  if (n < 1 || n > kMaxRecords || bytes.size() != blank_.size()) return false;
  return fs_.WriteAt(name_, static_cast<uint64_t>(n - 1) * blank_.size(), bytes);
}

bool RecordFile::Append(std::string_view bytes) {
  // The new record goes to number count + 1, where a write by number would
  // put it (over a partial last record too small to count).
  CountResult c = CountCreating();
  if (!c.ok()) return false;
  return Write(c.count + 1, bytes);
}

std::optional<std::string> RecordFile::ReadAllBytes() const {
  return fs_.ReadAll(name_);
}

}  // namespace relk
