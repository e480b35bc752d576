#include "platform/filesystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace relk {
namespace fs = std::filesystem;

namespace {

// Changes the letters a to z alone, whatever the locale; other bytes must match exactly in a
// comparison.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return Upper(a) == Upper(b);
}

// Finds the entry of dir named like name: exactly, else ignoring case.
fs::path MatchComponent(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  // The link itself is looked at, so a link that points nowhere still counts as an exact match.
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  std::vector<std::string> hits;
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name)) hits.push_back(entry);
  }
  // Without a match the name is returned as given, so a file created under it gets that spelling.
  if (hits.empty()) return exact;
  // Sorting makes the choice independent of the folder's order. If data.txt is wanted and both
  // Data.txt and DATA.TXT exist, DATA.TXT wins, as capitals sort first.
  std::sort(hits.begin(), hits.end());
  return dir / hits.front();
}

int OpenFile(const fs::path& p, int flags) {
  // O_CLOEXEC keeps the descriptor from programs started later. The mode matters only when a file
  // is created, and the umask reduces it.
  return ::open(p.c_str(), flags | O_CLOEXEC, 0666);
}

// One call may take fewer bytes than asked, so the loop goes on from there: if 6 of 10 bytes are
// written, the next call starts at byte 6 and, when positioned, at offset + 6. On failure errno is
// left for the caller to report.
bool WriteFull(int fd, std::string_view bytes, uint64_t offset, bool positioned) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = positioned ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                      static_cast<off_t>(offset + done))
                           : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The temporary files of ReplaceWhole: ".relk-<pid>-<n>.tmp".
constexpr std::string_view kTempLead = ".relk-";
constexpr std::string_view kTempTail = ".tmp";

// TempNamePid has to recognise this pattern, so a change of form here must be made there too, or
// left files are never removed.
std::string TempName(pid_t pid, unsigned n) {
  return std::string(kTempLead) + std::to_string(pid) + "-" + std::to_string(n) +
         std::string(kTempTail);
}

bool AllDigits(std::string_view s) {
  // Ten digits are enough for any 32-bit number, the largest being 4294967295. The limit also
  // keeps std::stol in range where long has 64 bits.
  return !s.empty() && s.size() <= 10 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The temporary files of an update of several files (common/commit.*):
// ".relk-commit-<pid>-<n>.tmp".
constexpr std::string_view kCommitTempInfix = "commit-";

// The pid in a name of exactly the temporary pattern (of ReplaceWhole or of
// an update); nullopt for any other name.
std::optional<long> TempNamePid(std::string_view name) {
  if (!name.starts_with(kTempLead) || !name.ends_with(kTempTail)) return std::nullopt;
  name.remove_prefix(kTempLead.size());
  name.remove_suffix(kTempTail.size());
  if (name.starts_with(kCommitTempInfix)) name.remove_prefix(kCommitTempInfix.size());
  // For ".relk-123-7.tmp" the text left is "123-7", which gives pid 123. "1-2-3" is refused,
  // because the part after the first dash is not all digits.
  size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  std::string_view pid = name.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(name.substr(dash + 1))) return std::nullopt;
  return std::stol(std::string(pid));
}

// A temporary file whose program has ended (or is this program, which at
// the time of asking is in the middle of no save).
bool LeftBehind(long pid) {
  // To kill, zero and negative numbers mean process groups, and a number too large for pid_t would
  // change in the cast.
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  if (pid == static_cast<long>(::getpid())) return true;
  // Signal 0 delivers nothing and just tests for the process. ESRCH alone proves it gone; a
  // refusal for lack of permission means it is still running.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A folder sync refused as unsupported: the file system keeps its folders
// on disk in its own way.
bool UnsupportedFolderSync(int err) {
  return err == EINVAL || err == ENOTSUP;
}

}  // namespace

FileSystem::FileSystem(fs::path root) : root_(std::move(root)) {}

int FileSystem::SyncDescriptor(int fd) const {
  return ::fsync(fd);
}

bool FileSystem::SyncFolder(const fs::path& dir) const {
  int dfd = OpenFile(dir.empty() ? fs::path(".") : dir, O_RDONLY | O_DIRECTORY);
  if (dfd < 0) return false;
  bool ok = SyncDescriptor(dfd) == 0 || UnsupportedFolderSync(errno);
  int saved = errno;
  ::close(dfd);
  errno = saved;
  return ok;
}

void FileSystem::Fail(const std::string& what) const {
  lastError_ = what + ": " + std::strerror(errno);
  failedAfterChange_ = false;
}

void FileSystem::FailAfterChange(const std::string& what) const {
  Fail(what);
  failedAfterChange_ = true;
}

void FileSystem::FailNotRegular(std::string_view name) const {
  lastError_ = std::string(name) + " is not a regular file";
  failedAfterChange_ = false;
}

void FileSystem::FailLink(std::string_view name) const {
  lastError_ = std::string(name) + " is a link: the data folder must hold the files themselves";
  failedAfterChange_ = false;
}

bool FileSystem::RefuseEntry(std::string_view name, const fs::path& p, bool folderToRename) const {
  // The entry itself, not what a link points to: a write would follow the
  // link out of the data folder, a rewrite would put a file in its place.
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
  if (S_ISLNK(st.st_mode))
    FailLink(name);
  else if (S_ISDIR(st.st_mode) && folderToRename)
    return false;
  else
    FailNotRegular(name);
  return true;
}

int FileSystem::OpenData(std::string_view name, int flags) const {
  fs::path p = HostPath(name);
  // A folder, FIFO or device is turned away before it is opened (opening a
  // FIFO waits for its other end; opening a device can do things), and so
  // is a link (only the last component of the path: the data folder itself
  // may be a link).
  if (RefuseEntry(name, p, false)) return -1;
  // Should one take its place after the test, the open still does not wait
  // and follows no link.
  int fd = OpenFile(p, flags | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (!RefuseEntry(name, p, false)) Fail(std::string(name));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    FailNotRegular(name);
    return -1;
  }
  int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

fs::path FileSystem::HostPath(std::string_view dosName) const {
  std::string name(dosName);
  fs::path base = root_;
  size_t pos = 0;
  // "b:X.DAT" looks for the folder in RELK_DRIVE_B. If that is unset or empty, root_ is kept and
  // the drive letter is dropped.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    std::string var = "RELK_DRIVE_";
    var.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    if (const char* v = std::getenv(var.c_str()); v && *v) base = v;
    pos = 2;
  }
  // A leading separator means the host's root only without a drive letter: in "C:\X" it merely
  // separates, and X is looked for in the drive's folder.
  if (pos == 0 && !name.empty() && (name[0] == '\\' || name[0] == '/')) base = "/";
  fs::path out = base;
  std::string part;
  // Adds one finished part to the path, matched against the folder reached so far, so each level
  // may differ in case. Empty parts, as between doubled separators, are skipped.
  auto flush = [&]() {
    if (part.empty()) return;
    if (part == "." || part == "..")
      out /= part;
    else
      out = MatchComponent(out, part);
    part.clear();
  };
  for (; pos < name.size(); ++pos) {
    char c = name[pos];
    if (c == '\\' || c == '/')
      flush();
    else
      part.push_back(c);
  }
  // The last part has no separator after it to trigger this.
  flush();
  return out;
}

// Opening is the test, so a file that may not be read counts as absent, as does a folder.
bool FileSystem::Exists(std::string_view name) const {
  int fd = OpenData(name, O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// True for an entry of any kind, including a folder or a link that points nowhere, where Exists
// would say false.
bool FileSystem::Present(std::string_view name) const {
  std::error_code ec;
  return fs::symlink_status(HostPath(name), ec).type() != fs::file_type::not_found && !ec;
}

bool FileSystem::NotRegularFile(std::string_view name) const {
  return RefuseEntry(name, HostPath(name), false);
}

std::optional<uint64_t> FileSystem::Length(std::string_view name) const {
  int fd = OpenData(name, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  int rc = ::fstat(fd, &st);
  ::close(fd);
  if (rc != 0) {
    Fail(std::string(name));
    return std::nullopt;
  }
  return static_cast<uint64_t>(st.st_size);
}

std::optional<uint64_t> FileSystem::LengthForAppend(std::string_view name) {
  // Creates a missing file, whose length is then 0, and shows that the file can be opened for
  // writing before anything is appended. Existing contents are kept.
  int fd = OpenData(name, O_WRONLY | O_APPEND | O_CREAT);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  int rc = ::fstat(fd, &st);
  ::close(fd);
  if (rc != 0) {
    Fail(std::string(name));
    return std::nullopt;
  }
  return static_cast<uint64_t>(st.st_size);
}

std::optional<std::string> FileSystem::ReadAt(std::string_view name, uint64_t offset,
                                              size_t n) const {
  int fd = OpenData(name, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string out(n, '\0');
  size_t done = 0;
  while (done < n) {
    ssize_t got = ::pread(fd, out.data() + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(std::string(name));
      ::close(fd);
      return std::nullopt;
    }
    // The end of the file is no error: 100 bytes asked at offset 950 of a 1000-byte file return
    // 50, and an offset at or past the end returns an empty string.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  ::close(fd);
  out.resize(done);
  return out;
}

std::optional<std::string> FileSystem::ReadAll(std::string_view name) const {
  auto len = Length(name);
  if (!len) return std::nullopt;
  // The file is opened a second time here, so bytes added since Length are not read, and a file
  // that has shrunk gives a shorter string.
  return ReadAt(name, 0, static_cast<size_t>(*len));
}

bool FileSystem::WriteOnce(std::string_view name, int flags, uint64_t offset,
                           std::string_view bytes) {
  int fd = OpenData(name, O_WRONLY | O_CREAT | flags);
  if (fd < 0) return false;
  bool ok = WriteFull(fd, bytes, offset, (flags & O_APPEND) == 0) && SyncDescriptor(fd) == 0;
  if (!ok) Fail(std::string(name));
  if (::close(fd) != 0 && ok) {
    Fail(std::string(name));
    ok = false;
  }
  return ok;
}

bool FileSystem::WriteAt(std::string_view name, uint64_t offset, std::string_view bytes) {
  // An offset beyond the end leaves a gap that reads as zero bytes.
  return WriteOnce(name, 0, offset, bytes);
}

bool FileSystem::Append(std::string_view name, std::string_view bytes) {
  return WriteOnce(name, O_APPEND, 0, bytes);
}

bool FileSystem::ReplaceWhole(std::string_view name, std::string_view bytes) {
  return Replace(name, bytes, true);
}

bool FileSystem::ReplaceCopy(std::string_view name, std::string_view bytes) {
  // Skips both syncs of ReplaceWhole. Other programs still see the old file or the new one, but
  // after a power failure the new contents may be lost.
  return Replace(name, bytes, false);
}

bool FileSystem::Replace(std::string_view name, std::string_view bytes, bool durable) {
  fs::path target = HostPath(name);
  // The rename would put the file in the place of a FIFO, device or link;
  // a folder it cannot replace, so that is left to the rename to refuse.
  if (RefuseEntry(name, target, true)) return false;
  struct stat st {};
  fs::path dir = target.parent_path();
  std::random_device rd;
  fs::path temp = dir / TempName(::getpid(), rd());
  if (durable) {
    // Through the host steps, so that a test can stop the rewrite at each.
    if (!WriteNewHostFile(temp, bytes)) {
      Fail(std::string(name));
      return false;
    }
    if (!RenameHostFile(temp, target)) {
      if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        FailNotRegular(name);
      else
        Fail(std::string(name));
      int saved = errno;
      ::unlink(temp.c_str());
      errno = saved;
      return false;
    }
    // The new file is in place; a folder that cannot be synced is reported
    // all the same, since a power cut may yet take the rename back.
    if (!SyncHostFolder(dir)) {
      FailAfterChange(std::string(name));
      return false;
    }
    return true;
  }
  int fd = OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) {
    Fail(std::string(name));
    return false;
  }
  bool ok = WriteFull(fd, bytes, 0, false);
  if (!ok) Fail(std::string(name));
  if (::close(fd) != 0 && ok) {
    Fail(std::string(name));
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      FailNotRegular(name);
    else
      Fail(std::string(name));
    ok = false;
  }
  if (!ok) {
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  return true;
}

bool FileSystem::Remove(std::string_view name) {
  if (::unlink(HostPath(name).c_str()) != 0) {
    Fail(std::string(name));
    return false;
  }
  return true;
}

bool FileSystem::Rename(std::string_view from, std::string_view to) {
  fs::path src = HostPath(from);
  fs::path dst = HostPath(to);
  if (::rename(src.c_str(), dst.c_str()) != 0) {
    Fail(std::string(from));
    return false;
  }
  // The rename is made: a folder that cannot be synced leaves it to the
  // file system to put it on disk (the callers tell a rename that failed).
  (void)SyncFolder(dst.parent_path());
  return true;
}

bool FileSystem::Sync(std::string_view name) {
  int fd = OpenData(name, O_RDONLY);
  if (fd < 0) return false;
  bool ok = SyncDescriptor(fd) == 0;
  if (!ok) Fail(std::string(name));
  ::close(fd);
  return ok;
}

bool FileSystem::WriteNewHostFile(const fs::path& path, std::string_view bytes) {
  int fd = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) {
    Fail(path.string());
    return false;
  }
  bool ok = WriteFull(fd, bytes, 0, false) && SyncDescriptor(fd) == 0;
  if (!ok) Fail(path.string());
  if (::close(fd) != 0 && ok) {
    Fail(path.string());
    ok = false;
  }
  if (!ok) ::unlink(path.c_str());
  return ok;
}

bool FileSystem::RenameHostFile(const fs::path& from, const fs::path& to) {
  // Nothing is synced here; a caller that needs the rename to survive a crash follows it with
  // SyncHostFolder.
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Fail(from.string() + " -> " + to.string());
    return false;
  }
  return true;
}

bool FileSystem::SyncHostFolder(const fs::path& dir) {
  if (SyncFolder(dir)) return true;
  Fail(dir.string());
  return false;
}

bool FileSystem::RemoveHostFile(const fs::path& path) {
  // A file already gone counts as removed, so the call can be repeated after an interruption.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    Fail(path.string());
    return false;
  }
  return true;
}

bool FileSystem::CreateHostFolder(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) return true;
  // A folder that is there counts as made; a link to one does not (the
  // files written into it would land where the link points).
  struct stat st {};
  if (errno == EEXIST && ::lstat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    if (S_ISLNK(st.st_mode)) {
      FailLink(dir.filename().string());
      return false;
    }
    errno = EEXIST;
  }
  Fail(dir.string());
  return false;
}

bool FileSystem::RemoveHostFolder(const fs::path& dir) {
  // Succeeds for an empty folder or one already gone; a folder with entries is an error and keeps
  // them.
  if (::rmdir(dir.c_str()) != 0 && errno != ENOENT) {
    Fail(dir.string());
    return false;
  }
  return true;
}

std::optional<bool> FileSystem::HostEntryPresent(const fs::path& path) const {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return true;
  // ENOTDIR means that a part above the entry is no folder, so the entry cannot exist. Any other
  // error leaves the question open and gives nullopt, which must not be taken as absent.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  Fail(path.string());
  return std::nullopt;
}

bool FileSystem::HostFolderPresent(const fs::path& dir) const {
  std::error_code ec;
  return fs::is_directory(dir, ec);
}

std::vector<fs::path> FileSystem::EmptyHostFoldersIn(const fs::path& dir) const {
  std::vector<fs::path> empty;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    // Folders only, not what a link points to.
    if (!it->is_directory(typeEc) || it->is_symlink(typeEc)) continue;
    if (!fs::is_empty(it->path(), typeEc) || typeEc) continue;
    empty.push_back(it->path());
  }
  return empty;
}

std::optional<std::string> FileSystem::ReadHostFile(const fs::path& path, size_t limit) const {
  int fd = OpenFile(path, O_RDONLY);
  if (fd < 0) {
    Fail(path.string());
    return std::nullopt;
  }
  std::string out;
  char buf[8192];
  while (out.size() < limit) {
    // Never reads past limit: with 10000, a full first read takes 8192 bytes and the next asks for
    // 1808. A result of exactly limit bytes may be just the start of a longer file.
    ssize_t got = ::read(fd, buf, std::min(sizeof buf, limit - out.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path.string());
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    out.append(buf, static_cast<size_t>(got));
  }
  ::close(fd);
  return out;
}

// Returns names in capitals without their extension, sorted. A folder that cannot be read gives an
// empty list, the same as one without matches.
std::vector<std::string> FileSystem::List(std::string_view prefix, std::string_view ext) const {
  std::vector<std::string> names;
  std::error_code ec;
  fs::path dir = HostPath(prefix);
  // A prefix such as "DATA" (no trailing separator) names files DATAxxx in
  // the folder above, the way the prefix is put in front of a file name.
  std::string p(prefix);
  std::string namePrefix;
  // For "DATA\JAN" the folder becomes DATA and namePrefix "JAN", so JAN01 is listed and FEB01 is
  // not.
  if (!p.empty() && p.back() != '\\' && p.back() != '/' && p.back() != ':') {
    namePrefix = Upper(dir.filename().string());
    dir = dir.parent_path();
  }
  const std::string wantExt = Upper(std::string(ext));
  for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code sec;
    if (!it->is_regular_file(sec)) continue;
    std::string file = it->path().filename().string();
    size_t dot = file.rfind('.');
    // The last dot divides the name, so A.B.DAT has the stem A.B. A name without a dot, or with
    // its last dot in front, is passed over.
    if (dot == std::string::npos || dot == 0) continue;
    std::string stem = Upper(file.substr(0, dot));
    if (Upper(file.substr(dot + 1)) != wantExt) continue;
    if (!namePrefix.empty()) {
      if (stem.rfind(namePrefix, 0) != 0) continue;
    }
    names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int FileSystem::RemoveStaleTemporaries(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::optional<long> pid = TempNamePid(it->path().filename().string());
    // Files of this process count as left behind, so a call between the writing and the rename of
    // a save would delete the file being saved.
    if (!pid || !LeftBehind(*pid)) continue;
    // The entry itself, not what a link points to.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  // The folder has changed only if something was removed. Files that could not be deleted are not
  // counted and cause no error.
  if (removed > 0) SyncFolder(folder);
  return removed;
}

// Goes one level down and no further: the folder itself, then each folder directly in it.
int FileSystem::RemoveStaleTemporariesBelow(const fs::path& folder) {
  int removed = RemoveStaleTemporaries(folder);
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    // Folders only, not what a link points to.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      removed += RemoveStaleTemporaries(it->path());
  }
  return removed;
}

std::optional<DirectoryLock> DirectoryLock::Acquire(const fs::path& dir) {
  // The lock belongs to the open descriptor, and O_CLOEXEC stops a program started later from
  // inheriting it and keeping the folder locked.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened still gives an object, one that holds no lock; nullopt is kept
  // for a flock that fails, as when another holder has the folder.
  if (fd < 0) return DirectoryLock(-1);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  return DirectoryLock(fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) {
  // Leaves one owner of the descriptor, so the moved-from object's destructor does not release the
  // lock.
  other.fd_ = -1;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  // Without this test, moving an object onto itself would close its descriptor and lose the lock.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  // Closing the descriptor releases the lock, and the system does the same if the program ends
  // abruptly.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace relk
