// Windows: the lock file opened for writing with no other writer allowed,
// and a named pipe named after the lock file's volume and file index, so
// every spelling of the library's path meets the same window. A second start
// lets the first take the foreground before it asks.
#include "app/single_window.h"

#include <windows.h>

#include <cstdio>
#include <thread>

// Gives one start of the launcher hold of a library and carries later starts' requests to it. The
// open file handle is itself the lock, and the pipe name derived from it is kept for the listening
// thread. A refused start opens the same file for reading only, derives the same name and trades
// one byte each way over the pipe. The thread serves one client at a time, with a fresh pipe
// instance for each.
struct WindowLockSystem {
  HANDLE lockFile = INVALID_HANDLE_VALUE;
  std::wstring pipeName;
};

namespace {

constexpr DWORD kAnswerWaitMs = 3000;

std::wstring wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  // The size includes the ending zero, which the last resize drops: "abc" gives 4, then 3
  // characters. A failed conversion starts from 1 and so ends as an empty string.
  std::wstring out(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
  out.resize(out.size() - 1);
  return out;
}

// Fixed eight-digit fields keep the two halves of the index apart: high 1 and low 2c give
// 000000010000002c. An empty name means the file could not be identified.
std::wstring pipeNameOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return {};
  wchar_t name[96];
  std::swprintf(name, 96, L"\\\\.\\pipe\\korvane-window-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
                info.nFileIndexHigh, info.nFileIndexLow);
  return name;
}

bool askHolder(const std::wstring& pipeName) {
  const ULONGLONG until = GetTickCount64() + kAnswerWaitMs;
  do {
    HANDLE pipe = CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) {
      ULONG server = 0;
      // The window that was started first may come to the front.
      if (GetNamedPipeServerProcessId(pipe, &server)) AllowSetForegroundWindow(server);
      const char ask = 'f';
      char answer = 0;
      DWORD done = 0;
      const bool heard = WriteFile(pipe, &ask, 1, &done, nullptr) && done == 1 &&
                         ReadFile(pipe, &answer, 1, &done, nullptr) && done == 1;
      CloseHandle(pipe);
      return heard;
    }
    // Busy means that the pipe exists but serves another client; otherwise it may not be there
    // yet, or is between two instances.
    if (GetLastError() == ERROR_PIPE_BUSY) WaitNamedPipeW(pipeName.c_str(), 500);
    else Sleep(50);
  } while (GetTickCount64() < until);
  return false;
}

}  // namespace

WindowLock::~WindowLock() {
  if (!system) return;
  // Closing the handle gives up the lock; the file stays on disk for the next start to open.
  CloseHandle(system->lockFile);
  delete system;
}

std::string windowLockPath(const std::string& libraryPath) { return libraryPath + ".window.lock"; }

WindowLockResult takeWindowLock(const std::string& libraryPath, WindowLock& lock) {
  const std::wstring path = wide(windowLockPath(libraryPath));
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Only a sharing violation shows that someone else has the file open; other errors mean no
    // lock can be made here.
    if (GetLastError() != ERROR_SHARING_VIOLATION) return WindowLockResult::NoLock;
    // Sharing must allow writing here, because the holder has the file open for writing and this
    // open would otherwise be refused too.
    HANDLE look = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (look == INVALID_HANDLE_VALUE) return WindowLockResult::Unanswered;
    const std::wstring pipe = pipeNameOf(look);
    CloseHandle(look);
    return !pipe.empty() && askHolder(pipe) ? WindowLockResult::Forwarded : WindowLockResult::Unanswered;
  }
  auto* system = new WindowLockSystem;
  system->lockFile = file;
  system->pipeName = pipeNameOf(file);
  lock.system = system;
  return WindowLockResult::Taken;
}

void listenForSecondStarts(WindowLock& lock, std::function<void()> comeForward) {
  if (!lock.system || lock.system->pipeName.empty()) return;
  // The thread has its own copy of the name, so it does not read the lock after this.
  std::thread([name = lock.system->pipeName, comeForward = std::move(comeForward)] {
    for (;;) {
      HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                     PIPE_UNLIMITED_INSTANCES, 16, 16, 0, nullptr);
      if (pipe == INVALID_HANDLE_VALUE) return;
      // A client may connect between the creation of the pipe and this call, which then fails with
      // ERROR_PIPE_CONNECTED although the connection is good.
      if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
        char ask = 0;
        DWORD done = 0;
        if (ReadFile(pipe, &ask, 1, &done, nullptr) && done == 1) {
          comeForward();
          const char heard = 'k';
          WriteFile(pipe, &heard, 1, &done, nullptr);
          // Disconnecting discards unread bytes, so this waits until the client has read the
          // answer.
          FlushFileBuffers(pipe);
        }
        DisconnectNamedPipe(pipe);
      }
      CloseHandle(pipe);
    }
  }).detach();
}
