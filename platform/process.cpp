/*
 * Tells ended processes from existing ones by probing their ids.
 */
#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace relk {

long ThisProcessId() {
  return static_cast<long>(::getpid());
}

bool ProcessEndedOrThis(long pid) {
  // To kill, zero or a negative id means a process group.
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  if (pid == ThisProcessId()) return true;
  // Signal 0 delivers nothing; EPERM would mean the process exists.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace relk
