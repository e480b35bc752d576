/*
 * Keeps printed journals beside a transaction file, in a file of the same name with the extension
 * PJN. PrintStreamOf turns lines into printer bytes that end in a form feed, and KeepJournal reads
 * what is kept, appends the new journal and replaces the whole file.
 */
#include "receivables/kept_journal.h"

#include "receivables/optional_file.h"

namespace relk {

std::string KeptJournalName(std::string_view transactionFile) {
  // The extension is what follows the last dot after the last folder
  // separator.
  const size_t folder = transactionFile.find_last_of("\\/:");
  // Searching from here keeps a dot in a folder name from being taken for the start of the
  // extension.
  const size_t start = folder == std::string_view::npos ? 0 : folder + 1;
  const size_t dot = transactionFile.find('.', start);
  const std::string_view stem = transactionFile.substr(0, dot);
  std::string name = std::string(stem) + ".PJN";
  if (dot != std::string_view::npos) {
    std::string ext(transactionFile.substr(dot + 1));
    for (char& c : ext)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The empty name tells the callers that the file is a PJN itself: ReadKeptJournals then
    // succeeds with no bytes, and KeepJournal returns false.
    if (ext == "PJN") return "";
  }
  return name;
}

std::string PrintStreamOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  bytes += "\f";
  return bytes;
}

KeptJournals ReadKeptJournals(const FileSystem& fs, std::string_view transactionFile) {
  KeptJournals r;
  const std::string name = KeptJournalName(transactionFile);
  if (name.empty()) {
    r.ok = true;
    return r;
  }
  OptionalFile file = ReadIfPresent(fs, name);
  if (!file.ok()) {
    r.error = file.error;
    return r;
  }
  r.ok = true;
  r.bytes = std::move(file.bytes);
  return r;
}

bool KeepJournal(FileSystem& fs, std::string_view transactionFile, std::string_view journal) {
  const std::string name = KeptJournalName(transactionFile);
  if (name.empty()) return false;
  KeptJournals kept = ReadKeptJournals(fs, transactionFile);
  // Stopping here matters: writing after a failed read would replace the journals kept so far with
  // the new one alone.
  if (!kept.ok) return false;
  kept.bytes += journal;
  return fs.ReplaceWhole(name, kept.bytes);
}

}  // namespace relk
