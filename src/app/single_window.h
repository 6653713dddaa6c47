// One interactive window per library: a lock beside the library file, and a
// local socket (Linux) or named pipe (Windows) by which a second start asks
// the window that holds it to come forward. Per platform:
// single_window_posix.cpp and single_window_windows.cpp.
#pragma once

#include <functional>
#include <string>

struct WindowLockSystem;

// Held until it goes out of scope (the end of the process's main).
struct WindowLock {
  WindowLockSystem* system = nullptr;
  WindowLock() = default;
  WindowLock(const WindowLock&) = delete;
  WindowLock& operator=(const WindowLock&) = delete;
  ~WindowLock();
};

enum class WindowLockResult {
  Taken,
  // Another window has the library open and was asked to come forward.
  Forwarded,
  // Held, but its window did not answer.
  Unanswered,
  // No lock can be made there (a read-only folder): the window opens without one.
  NoLock,
};

// The lock file of a library: beside it, named after it.
std::string windowLockPath(const std::string& libraryPath);

WindowLockResult takeWindowLock(const std::string& libraryPath, WindowLock& lock);

// On a thread of its own, for the process's life: each second start calls
// `comeForward` (on that thread).
void listenForSecondStarts(WindowLock& lock, std::function<void()> comeForward);
