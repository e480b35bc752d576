/*
 * Keeps two pictures of the folder below the root, the real disk and what has been synced, and
 * merges them when the power is cut. Disk operations count a step and then run in the base class,
 * while the wrapped fsync and fdatasync at the end report synced descriptors to the one watching
 * object, which records a file's content or a folder's entries. PowerCut compares both pictures by
 * device and inode, chooses what survives, rewrites the disk and takes it as the new durable
 * state. Construct the object before the change, as what exists then counts as durable.
 */
#include "tests/support/power_cut_filesystem.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

namespace relk::test {
namespace fs = std::filesystem;

namespace {

// The file system whose model the syncs of this thread go to. fsync(2) has
// no room for a context, so this one pointer, set only while a
// PowerCutFileSystem lives, is how a sync finds its model.
thread_local PowerCutFileSystem* watcher = nullptr;

// Reads from offset 0 with pread, which leaves the descriptor's own position alone. The code under
// test is not disturbed, and a pinned descriptor can be read again later.
std::string ReadFd(int fd) {
  std::string out;
  char buf[8192];
  for (off_t at = 0;;) {
    ssize_t got = ::pread(fd, buf, sizeof buf, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out.append(buf, static_cast<size_t>(got));
    at += got;
  }
  return out;
}

// A file that cannot be opened gives nullopt, which keeps it apart from an empty one.
std::optional<std::string> ReadPath(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out = ReadFd(fd);
  ::close(fd);
  return out;
}

// Gives the path the kernel holds for a descriptor. readlink adds no terminating zero, so the
// length is passed on; on failure the result is empty and matches no root.
std::string FdLink(int fd) {
  char buf[PATH_MAX];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ::readlink(proc.c_str(), buf, sizeof buf - 1);
  return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

}  // namespace

// The root is made canonical because the links in /proc carry resolved paths; with a symbolic link
// in the root, no sync would be seen as below it.
PowerCutFileSystem::PowerCutFileSystem(fs::path root, int cutAt)
    : FileSystem(root), top_(fs::canonical(root)), cutAt_(cutAt) {
  // Throws before the pointer is set. The destructor does not run for an object whose constructor
  // threw, so the first object goes on watching.
  if (watcher) throw std::logic_error("a PowerCutFileSystem watches the syncs already");
  watcher = this;
  TakeDurable();
}

PowerCutFileSystem::~PowerCutFileSystem() {
  watcher = nullptr;
  for (auto& [node, fd] : pins_) ::close(fd);
}

// The count rises before it is compared, so the first step is 1 and a cutAt_ of 0 never matches.
// Killed is thrown once only: operations after it count on and are carried out.
void PowerCutFileSystem::Step() {
  if (++steps_ == cutAt_) throw Killed{};
}

// While a descriptor is open, the inode of a removed file is not given to a new one, which would
// otherwise pass for the old file and inherit its synced content. The descriptor also lets
// PowerCut read a file that no longer has a name.
void PowerCutFileSystem::Pin(Node n, const fs::path& p) {
  if (pins_.count(n)) return;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) pins_[n] = fd;
}

// Uses lstat, so symbolic links are not followed; they and other special entries are left out of
// the model. A name that vanishes during the listing is skipped.
PowerCutFileSystem::Entries PowerCutFileSystem::List(const fs::path& dir,
                                                     std::set<Node>& dirs) const {
  Entries out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    Node n{st.st_dev, st.st_ino};
    if (S_ISDIR(st.st_mode)) dirs.insert(n);
    out[it->path().filename().string()] = n;
  }
  return out;
}

// Drops the old model with its descriptors and records the disk anew. The step count and the
// watching stay as they are.
void PowerCutFileSystem::TakeDurable() {
  for (auto& [node, fd] : pins_) ::close(fd);
  pins_.clear();
  content_.clear();
  entries_.clear();
  dirs_.clear();
  std::function<void(const fs::path&)> walk = [&](const fs::path& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return;
    Node self{st.st_dev, st.st_ino};
    dirs_.insert(self);
    // List adds the folders it finds to dirs_, so the loop below can tell files from folders
    // before it has walked into them.
    Entries e = List(dir, dirs_);
    for (const auto& [name, n] : e) {
      if (dirs_.count(n)) {
        walk(dir / name);
      } else {
        content_[n] = ReadPath(dir / name).value_or("");
        Pin(n, dir / name);
      }
    }
    entries_[self] = std::move(e);
  };
  walk(top_);
}

// The slash keeps out neighbours with the same beginning: for a root /tmp/a, /tmp/a/x is below it
// but /tmp/ab is not.
bool PowerCutFileSystem::Watches(int fd) const {
  const std::string link = FdLink(fd);
  const std::string top = top_.string();
  return link == top || link.rfind(top + "/", 0) == 0;
}

// A file's sync records only its content and a folder's only its names, so a new file survives
// whole for certain only after both.
void PowerCutFileSystem::Synced(int fd) {
  struct stat st {};
  if (!Watches(fd) || ::fstat(fd, &st) != 0) return;
  const std::string link = FdLink(fd);
  Node n{st.st_dev, st.st_ino};
  if (S_ISREG(st.st_mode)) {
    // The descriptor may be open for writing only: read through /proc.
    int r = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (r < 0) return;
    // The whole file as it stands now becomes durable, not just what was written through this
    // descriptor.
    content_[n] = ReadFd(r);
    // The new descriptor either becomes the node's pin, closed later with the others, or is closed
    // here.
    if (pins_.count(n))
      ::close(r);
    else
      pins_[n] = r;
  } else if (S_ISDIR(st.st_mode)) {
    dirs_.insert(n);
    Entries e = List(link, dirs_);
    // A file can gain a durable name before its content was ever synced. It is pinned but gets no
    // entry in content_, so it comes back empty if the cut drops what is pending.
    for (const auto& [name, child] : e)
      if (!dirs_.count(child)) Pin(child, fs::path(link) / name);
    entries_[n] = std::move(e);
  }
}

// Works in three stages: list the disk, choose in memory what survives, then clear the root and
// write the choice. Nothing is deleted until all contents are held in memory.
void PowerCutFileSystem::PowerCut(CutMode mode, uint32_t seed) {
  std::mt19937 random(seed);
  // Draws a number only when pending changes may survive; kDropPending refuses them all whatever
  // the seed.
  auto keep = [&]() { return mode == CutMode::kKeepSomePending && (random() & 1u) != 0; };

  // The disk as it is: every folder's entries, a path to every file.
  std::map<Node, Entries> now;
  std::map<Node, fs::path> where;
  std::set<Node> nowDirs;
  std::function<void(const fs::path&, Node)> walk = [&](const fs::path& dir, Node self) {
    nowDirs.insert(self);
    Entries e = List(dir, nowDirs);
    for (const auto& [name, n] : e) {
      if (nowDirs.count(n))
        walk(dir / name, n);
      else
        where[n] = dir / name;
    }
    now[self] = std::move(e);
  };
  struct stat st {};
  if (::lstat(top_.c_str(), &st) != 0) throw std::runtime_error("the root is gone");
  const Node root{st.st_dev, st.st_ino};
  walk(top_, root);

  // What the cut leaves: a file's content is its synced one or, kept, the
  // one it has now; a folder's entry is its synced one or, kept, the one
  // it has now.
  std::map<Node, std::string> chosen;
  // The choice is remembered by node, so a file reached by two names gets the same content under
  // both. With "a" synced and "ab" on the disk the result is "a" or, kept, "ab", never a mixture.
  auto contentOf = [&](Node n) {
    if (auto it = chosen.find(n); it != chosen.end()) return it->second;
    auto synced = content_.find(n);
    std::string c = synced == content_.end() ? std::string() : synced->second;
    std::optional<std::string> current;
    if (auto w = where.find(n); w != where.end())
      current = ReadPath(w->second);
    else if (auto p = pins_.find(n); p != pins_.end())
      current = ReadFd(p->second);
    if (current && *current != c && keep()) c = *current;
    chosen[n] = c;
    return c;
  };
  struct Left {
    bool folder = false;
    std::string content;
  };
  std::map<fs::path, Left> left;
  // Goes down only through entries that survive. A synced file is therefore lost if the name of
  // its folder was not durable and is not kept.
  std::function<void(Node, const fs::path&)> build = [&](Node dir, const fs::path& rel) {
    const Entries none;
    auto d = entries_.find(dir);
    auto c = now.find(dir);
    // A folder never synced has no durable names, and one already removed has no current ones;
    // either way the other side's names count as pending changes.
    const Entries& durable = d == entries_.end() ? none : d->second;
    const Entries& current = c == now.end() ? none : c->second;
    auto bound = [](const Entries& e, const std::string& name) -> std::optional<Node> {
      auto it = e.find(name);
      if (it == e.end()) return std::nullopt;
      return it->second;
    };
    std::set<std::string> names;
    for (const auto& [name, n] : durable) names.insert(name);
    for (const auto& [name, n] : current) names.insert(name);
    // Each change of an entry is kept or lost whole; a rename within the
    // folder (the node's durable name gone, a new name bound to it) is one
    // change of its two names.
    std::map<std::string, std::string> renamedFrom;  // new name -> old name
    std::set<std::string> oldNames;
    // With TMP=5 and DAT=3 durable and only DAT=5 on the disk, DAT is found to be renamed from
    // TMP. Kept, the cut leaves DAT=5 alone; lost, it leaves TMP=5 and DAT=3.
    for (const std::string& name : names) {
      const std::optional<Node> was = bound(durable, name), is = bound(current, name);
      if (was == is || !is) continue;
      for (const auto& [other, n] : durable) {
        // If the old name still leads to the same node, the new one is a second link and not a
        // rename. An old name is claimed only once.
        if (other != name && n == *is && bound(current, other) != is && !oldNames.count(other)) {
          renamedFrom[name] = other;
          oldNames.insert(other);
          break;
        }
      }
    }
    std::map<std::string, std::optional<Node>> picks;
    for (const std::string& name : names) {
      if (oldNames.count(name)) continue;  // decided with its new name
      const std::optional<Node> was = bound(durable, name), is = bound(current, name);
      if (was == is) {
        picks[name] = was;
        continue;
      }
      // One draw settles both names of a rename; two draws could leave the file under both names
      // or under neither.
      const bool kept = keep();
      picks[name] = kept ? is : was;
      if (auto from = renamedFrom.find(name); from != renamedFrom.end())
        picks[from->second] = kept ? bound(current, from->second) : bound(durable, from->second);
    }
    for (const auto& [name, pick] : picks) {
      if (!pick) continue;
      // Both sets are asked, since a surviving folder may be newer than the durable state or
      // already gone from the disk.
      if (dirs_.count(*pick) || nowDirs.count(*pick)) {
        left[rel / name] = Left{true, ""};
        build(*pick, rel / name);
      } else {
        left[rel / name] = Left{false, contentOf(*pick)};
      }
    }
  };
  build(root, fs::path());

  // The disk made so.
  for (const auto& e : fs::directory_iterator(top_)) fs::remove_all(e.path());
  // The map orders a folder before the paths inside it, so each folder exists when its files are
  // written.
  for (const auto& [rel, what] : left) {
    if (what.folder) {
      fs::create_directories(top_ / rel);
    } else {
      std::ofstream out(top_ / rel, std::ios::binary);
      out << what.content;
      if (!out) throw std::runtime_error("cannot write " + (top_ / rel).string());
    }
  }
  // The rewritten files are new nodes, so the model of the old ones no longer fits and must be
  // taken again.
  TakeDurable();
}

// Here and in the overrides below, the step comes before the base class acts, so a cut leaves that
// operation undone.
std::optional<uint64_t> PowerCutFileSystem::LengthForAppend(std::string_view name) {
  Step();
  return FileSystem::LengthForAppend(name);
}
bool PowerCutFileSystem::WriteAt(std::string_view name, uint64_t offset, std::string_view bytes) {
  Step();
  return FileSystem::WriteAt(name, offset, bytes);
}
bool PowerCutFileSystem::Append(std::string_view name, std::string_view bytes) {
  Step();
  return FileSystem::Append(name, bytes);
}
bool PowerCutFileSystem::ReplaceCopy(std::string_view name, std::string_view bytes) {
  Step();
  return FileSystem::ReplaceCopy(name, bytes);
}
bool PowerCutFileSystem::Remove(std::string_view name) {
  Step();
  return FileSystem::Remove(name);
}
bool PowerCutFileSystem::Rename(std::string_view from, std::string_view to) {
  Step();
  return FileSystem::Rename(from, to);
}
bool PowerCutFileSystem::Sync(std::string_view name) {
  Step();
  return FileSystem::Sync(name);
}
int PowerCutFileSystem::RemoveStaleTemporaries(const fs::path& folder) {
  Step();
  return FileSystem::RemoveStaleTemporaries(folder);
}
bool PowerCutFileSystem::WriteNewHostFile(const fs::path& path, std::string_view bytes) {
  Step();
  return FileSystem::WriteNewHostFile(path, bytes);
}
bool PowerCutFileSystem::RenameHostFile(const fs::path& from, const fs::path& to) {
  Step();
  return FileSystem::RenameHostFile(from, to);
}
// A cut here leaves earlier renames and removals in the folder done on the disk but still pending
// in the model.
bool PowerCutFileSystem::SyncHostFolder(const fs::path& dir) {
  Step();
  return FileSystem::SyncHostFolder(dir);
}
bool PowerCutFileSystem::RemoveHostFile(const fs::path& path) {
  Step();
  return FileSystem::RemoveHostFile(path);
}
bool PowerCutFileSystem::CreateHostFolder(const fs::path& dir) {
  Step();
  return FileSystem::CreateHostFolder(dir);
}
bool PowerCutFileSystem::RemoveHostFolder(const fs::path& dir) {
  Step();
  return FileSystem::RemoveHostFolder(dir);
}

}  // namespace relk::test

// The test programs are linked with fsync and fdatasync wrapped
// (tests/CMakeLists.txt): every sync the code under test makes is shown to
// the watching model, if any, once it has succeeded.
extern "C" int __real_fsync(int fd);
extern "C" int __real_fdatasync(int fd);
// While a model watches, the disk below it need not be synced for real: the
// model is what a power cut goes by (and the runs stay quick).
extern "C" int __wrap_fsync(int fd) {
  // The pointer belongs to the thread, so a sync made on another thread goes to the real fsync and
  // is not recorded.
  if (relk::test::watcher && relk::test::watcher->Watches(fd)) {
    relk::test::watcher->Synced(fd);
    return 0;
  }
  int rc = __real_fsync(fd);
  // errno is put back after the model's own system calls, so the caller sees what the real sync
  // left.
  int saved = errno;
  if (rc == 0 && relk::test::watcher) relk::test::watcher->Synced(fd);
  errno = saved;
  return rc;
}
// Treated just like fsync: the model keeps content and names only, so it has no metadata to tell
// the two apart.
extern "C" int __wrap_fdatasync(int fd) {
  if (relk::test::watcher && relk::test::watcher->Watches(fd)) {
    relk::test::watcher->Synced(fd);
    return 0;
  }
  int rc = __real_fdatasync(fd);
  int saved = errno;
  if (rc == 0 && relk::test::watcher) relk::test::watcher->Synced(fd);
  errno = saved;
  return rc;
}
