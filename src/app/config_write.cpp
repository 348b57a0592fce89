/*
 * Saves a file by way of a temporary sibling and sweeps up siblings that interrupted saves left.
 * Both public functions resolve symlinks first, so they agree on the folder and on the name
 * pattern. The save settles the mode, then writes, syncs, closes and renames, in that order; any
 * failure before the rename is done removes the temporary.
 */
#include "app/config_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/settings/data_dir.h"

namespace pm {
namespace fs = std::filesystem;

namespace {

std::string why() {
  return std::strerror(errno);
}

// The file the link chain ends at, existing or not; a loop gives up after a few hops.
fs::path followLinks(fs::path p) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    // A relative link counts from the link's own folder: /a/cfg pointing to ../b/c becomes
    // /a/../b/c.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, so one is supplied for why() to report.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string replaceFileAtomically(const std::string& file, const std::string& text, bool secret) {
  const fs::path target = followLinks(file);
  const std::string fail = "cannot write configuration file " + file + ": ";

  mode_t mode = secret ? 0600 : 0644;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    // With secret, an old mode of 0640 ends as 0600.
    mode = old.st_mode & 07777 & ~(S_ISUID | S_ISGID);
    if (secret) mode &= 0600;
  } else if (!secret) {
    // The mask can only be read by setting it, hence the second call to restore it. A mask of 027
    // turns 0644 into 0640.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  if (target.has_parent_path()) createPrivateFolders(target.parent_path());
  // Beside the target, so the rename stays on one file system.
  std::string tmp = target.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return fail + why();
  auto abandon = [&](std::string error) {
    ::unlink(tmp.c_str());
    return fail + error;
  };
  if (::fchmod(fd, mode) != 0 || !writeAll(fd, text) || ::fsync(fd) != 0) {
    // Taken before close and unlink, which may change errno.
    std::string error = why();
    ::close(fd);
    return abandon(error);
  }
  if (::close(fd) != 0) return abandon(why());
  if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon(why());
  // The rename itself reaches the disk with its folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

void removeStaleTemporaries(const std::string& file) {
  const fs::path target = followLinks(file);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + ".tmp-";
  const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    // mkstemp fills in exactly six characters, so for config.json only 22-character names match.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(ignored) &&
        entry.last_write_time(ignored) < cutoff)
      fs::remove(entry.path(), ignored);
  }
}

}  // namespace pm
