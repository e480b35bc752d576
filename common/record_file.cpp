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

std::string NothingChangedText(std::string_view error) {
  return std::string(error) + ". Nothing was changed.";
}

std::string SaveFailureText(const WriteResult& r) {
  if (r.ok()) return "";
  if (r.changed) return r.error + ". The file is saved, but a power cut may undo it.";
  return NothingChangedText(r.error);
}

std::string RecordWriteFailureText(std::string_view error) {
  return std::string(error) + ". The change may not be saved.";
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

RecordSet::RecordSet(size_t recordLength, std::string bytes)
    : length_(recordLength), bytes_(std::move(bytes)) {}

std::string_view RecordSet::Get(int n) const {
  return std::string_view(bytes_).substr(Offset(n), length_);
}

void RecordSet::Set(int n, std::string_view record) {
  bytes_.replace(Offset(n), length_, record.substr(0, length_));
}

void RecordSet::Insert(int n, std::string_view record) {
  std::string padded(record.substr(0, length_));
  padded.resize(length_, ' ');
  bytes_.insert(Offset(n), padded);
}

void RecordSet::Erase(int n) {
  bytes_.erase(Offset(n), length_);
}

ReadAllResult ReadWholeRecords(const FileSystem& fs, std::string_view name, size_t length) {
  ReadAllResult r;
  r.records = RecordSet(length);
  std::optional<std::string> bytes = fs.ReadAll(name);
  if (!bytes) return r;  // kMissing
  r.length = bytes->size();
  if (length == 0 || r.length % length != 0) {
    r.partialTail = true;
    r.state = FileState::kOk;
    return r;
  }
  if (r.length / length > static_cast<uint64_t>(kMaxRecords)) {
    r.state = FileState::kTooLarge;
    return r;
  }
  r.records = RecordSet(length, std::move(*bytes));
  r.state = FileState::kOk;
  return r;
}

ReadAllResult RecordFile::ReadAllRecords() const {
  ReadAllResult r;
  r.records = RecordSet(blank_.size());
  std::optional<std::string> bytes = fs_.ReadAll(name_);
  if (!bytes) return r;  // kMissing
  r.length = bytes->size();
  const size_t length = blank_.size();
  const double count = RecordCountOf(r.length, length);
  if (count > kMaxRecords) {
    r.state = FileState::kTooLarge;
    return r;
  }
  r.partialTail = length != 0 && r.length % length != 0;
  const size_t whole = static_cast<size_t>(count) * length;
  if (bytes->size() > whole) {
    bytes->resize(whole);  // a tail too small to count
  } else if (bytes->size() < whole) {
    bytes->append(blank_, length - (whole - bytes->size()), std::string::npos);
  }
  r.records = RecordSet(length, std::move(*bytes));
  r.state = FileState::kOk;
  return r;
}

WriteResult RecordFile::ReplaceAllRecords(const RecordSet& records) {
  WriteResult r;
  if (records.Count() > kMaxRecords) {
    r.status = WriteStatus::kTooMany;
    r.error = name_ + " would hold more than 32767 records";
    return r;
  }
  if (!fs_.ReplaceWhole(name_, records.Bytes())) {
    r.error = fs_.LastError();
    r.changed = fs_.LastFailureChangedFile();
    return r;
  }
  r.status = WriteStatus::kOk;
  return r;
}

}  // namespace relk
