/*
 * Fills a stamp from one stat call, or records the error and returns nullopt.
 */
#include <sys/stat.h>

#include "platform/filesystem.h"

namespace relk {

std::optional<FileStamp> FileSystem::HostFileStamp(const std::filesystem::path& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    Fail(path.string());
    return std::nullopt;
  }
  FileStamp s;
  s.length = static_cast<uint64_t>(st.st_size);
  // Widened before multiplying: 2 s and 5 ns give 2000000005.
  s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace relk
