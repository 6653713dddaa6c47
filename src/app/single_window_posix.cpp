// Linux: an exclusive flock on the lock file, and an abstract local socket
// named after the lock file's device and inode, so every spelling of the
// library's path meets the same window.
#include "app/single_window.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <SDL3/SDL.h>

#include <cstring>
#include <thread>

// Decides which start of the launcher owns a library and lets later starts reach it. The start
// that gets the lock keeps its descriptor here for as long as the window lives and binds a socket
// beside it, and a background thread then answers there. A start that finds the lock held works
// out the same address from its own descriptor, sends one byte and waits for one back. Listening
// needs an earlier call that took the lock.
struct WindowLockSystem {
  int lockFd = -1;
  int listenFd = -1;
};

namespace {

// A window just starting listens within this long.
constexpr int kAnswerWaitMs = 3000;

bool socketAddress(int lockFd, sockaddr_un& address, socklen_t& length) {
  struct stat info {};
  if (fstat(lockFd, &info) != 0) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The leading zero byte makes it abstract: no file, gone with the process.
  const int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "korvane-window-%llx-%llx",
                              static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino));
  // The length counts only the bytes used, since in an abstract name trailing zeros would be part
  // of the name. Device 801 and inode 1234 give 23 characters, so 2 + 1 + 23 = 26.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
  return true;
}

// Asks the holder's window forward; true once it said it heard.
bool askHolder(int lockFd) {
  sockaddr_un address{};
  socklen_t length = 0;
  if (!socketAddress(lockFd, address, length)) return false;
  const Uint64 until = SDL_GetTicks() + kAnswerWaitMs;
  // The holder locks before it listens, so a refused connection is tried again every 50 ms. Once
  // connected, the answer or its absence is final.
  do {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
      const char ask = 'f';
      char answer = 0;
      pollfd wait{fd, POLLIN, 0};
      const bool heard = write(fd, &ask, 1) == 1 && poll(&wait, 1, kAnswerWaitMs) == 1 && read(fd, &answer, 1) == 1;
      close(fd);
      return heard;
    }
    close(fd);
    SDL_Delay(50);
  } while (SDL_GetTicks() < until);
  return false;
}

}  // namespace

WindowLock::~WindowLock() {
  if (!system) return;
  // Shutting the socket down makes the thread's blocked accept fail, which ends its loop.
  if (system->listenFd >= 0) shutdown(system->listenFd, SHUT_RDWR);
  close(system->lockFd);
  delete system;
}

std::string windowLockPath(const std::string& libraryPath) { return libraryPath + ".window.lock"; }

WindowLockResult takeWindowLock(const std::string& libraryPath, WindowLock& lock) {
  const std::string path = windowLockPath(libraryPath);
  // Close-on-exec matters because a flock lives as long as a descriptor for that open file: a
  // started program that inherited it would keep the library locked.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return WindowLockResult::NoLock;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read at once, before later calls can change errno. Other errors mean that locking itself
    // failed.
    const bool held = errno == EWOULDBLOCK;
    const bool heard = held && askHolder(fd);
    close(fd);
    if (!held) return WindowLockResult::NoLock;
    return heard ? WindowLockResult::Forwarded : WindowLockResult::Unanswered;
  }
  auto* system = new WindowLockSystem;
  system->lockFd = fd;
  sockaddr_un address{};
  socklen_t length = 0;
  const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd >= 0 && socketAddress(fd, address, length) &&
      bind(listenFd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listenFd, 4) == 0) {
    // Without a socket the lock still counts as taken; later starts then get Unanswered.
    system->listenFd = listenFd;
  } else if (listenFd >= 0) {
    close(listenFd);
  }
  lock.system = system;
  return WindowLockResult::Taken;
}

void listenForSecondStarts(WindowLock& lock, std::function<void()> comeForward) {
  if (!lock.system || lock.system->listenFd < 0) return;
  const int listenFd = lock.system->listenFd;
  std::thread([listenFd, comeForward = std::move(comeForward)] {
    for (;;) {
      const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        // These two errors concern a single call or connection, so the loop goes on.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      char ask = 0;
      if (read(fd, &ask, 1) == 1) {
        comeForward();
        const char heard = 'k';
        (void)!write(fd, &heard, 1);
      }
      close(fd);
    }
  }).detach();
}
