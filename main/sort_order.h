// The sort of report 2: the sort fields, the keys made from a transaction
// record, Wirth's non-recursive quicksort over them, and reading and writing
// the records of the sorted copy. No screen: the parameter screen and the
// progress display are in transaction_sort.h.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace relk {

// Sort fields 1 to 12 in five slots A to E; 0 is an empty slot. The
// defaults are the ID, then the date.
struct SortParameters {
  std::array<int, 5> slots{1, 2, 0, 0, 0};
};

inline constexpr int kSortFieldCount = 12;

// The name of sort field n (1..12) as the parameter screen shows it after
// its number; field 1's is put after the capitalised ID title.
std::string_view SortFieldName(int n);

// The full name with its last three characters (the extension) made SRT.
std::string SortedFileName(std::string_view transactionName);

// The numeric key part of a value: its number text without the first
// character, zeros in front up to seven characters before the point,
// eighteen zeros behind, the first 25 characters kept. The sign plays no
// part; a whole number sorts after a fraction with the same whole part.
std::string NumericKeyPart(double value);
// The same for the 4-byte single fields (summary and transaction category).
std::string NumericKeyPartSingle(float value);

// The sort key of a 117-byte transaction record: the key parts of the
// filled slots A to E, then TRANSID right-justified in 6 characters.
std::string SortKey(std::string_view record, const SortParameters& params);
// Every key of a parameter set has this length.
size_t SortKeyLength(const SortParameters& params);

// Wirth's non-recursive quicksort of n records by their keys (n keys of
// keyLength bytes, one after the other, compared byte by byte). Returns the
// record indexes (0-based) in their sorted order. Before each partition
// onPartition is told how many partitions have been started.
std::vector<int> QuicksortOrder(std::string_view keys, size_t keyLength, int n,
                                const std::function<void(int)>& onPartition = {});

// The records of bytes (whole 117-byte records) in the order the sort by
// params leaves them.
std::string SortRecords(std::string_view records, const SortParameters& params,
                        const std::function<void(int)>& onPartition = {});

// Records 1 to n of a transaction file as they read: a partial last record
// is completed from an empty one, records beyond the end are left out.
// nullopt when the file cannot be read.
std::optional<std::string> ReadTransactionRecords(FileSystem& fs, std::string_view name, int n);

// Writes records as records 1 to N of the sorted file: records of an older,
// longer file beyond N stay. The file is replaced whole (the old one stays
// as it was when that fails). The .TRN file is never written.
bool WriteSortedRecords(FileSystem& fs, std::string_view name, std::string_view records);

}  // namespace relk
