// Linux: the engine starts in a session of its own, so its process group is
// the whole run. SDL gives a new session only to a "background" process,
// which it starts through a short-lived middle process and then cannot wait
// for; the launcher is made the reaper of that process's orphans while it
// starts, so the engine becomes its child and its exit status stays known.
#include "engine/run_group.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "engine/start_failure.h"

struct RunSystem {
  pid_t engine = -1;
  pid_t group = -1;
  // Readable once the engine has ended; -1 where the kernel has none.
  int exitFd = -1;
  // Read by a Stop on another thread where a run is its engine alone.
  std::atomic<bool> ended{false};
};

namespace {

// ThreadSanitizer runs vfork as fork, so SDL's background start could not
// tell the engine's process id: there the engine starts as a plain child, and
// a run is its one process.
#if defined(__SANITIZE_THREAD__)
constexpr bool kSessionStart = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kSessionStart = false;
#else
constexpr bool kSessionStart = true;
#endif
#else
constexpr bool kSessionStart = true;
#endif

// Without an exit descriptor, a silent run is looked at this often.
constexpr int kExitCheckMs = 100;

// Orphans go to whoever is the reaper when they are orphaned, for the whole
// process: starts take turns.
std::mutex& startTurn() {
  static std::mutex turn;
  return turn;
}

// The quit signal's state: a signal handler reaches nothing else.
std::atomic<int> quitFlag{0};
std::atomic<pid_t> quitGroup{-1};
int quitPipe[2] = {-1, -1};

void onQuitSignal(int) {
  const int saved = errno;
  quitFlag.store(1);
  const pid_t group = quitGroup.load();
  if (group > 0) kill(-group, SIGTERM);
  if (quitPipe[1] >= 0) {
    const char byte = 1;
    (void)!write(quitPipe[1], &byte, 1);
  }
  errno = saved;
}

int openExitFd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  return fd < 0 ? -1 : static_cast<int>(fd);
#else
  (void)pid;
  return -1;
#endif
}

int outputFd(RunGroup& group) {
  SDL_IOStream* output = SDL_GetProcessOutput(group.process);
  if (!output) return -1;
  return static_cast<int>(SDL_GetNumberProperty(SDL_GetIOProperties(output), SDL_PROP_IOSTREAM_FILE_DESCRIPTOR_NUMBER, -1));
}

// The launcher's own error stream as SDL hands a stream to a child: by its
// descriptor. SDL turns an inherited stream of a background process into the
// null device, so it is passed on this way.
SDL_IOStream* launcherErrorStream() {
  if (fcntl(STDERR_FILENO, F_GETFD) < 0) return nullptr;
  SDL_IOStreamInterface iface;
  SDL_INIT_INTERFACE(&iface);
  iface.close = [](void*) { return true; };
  SDL_IOStream* stream = SDL_OpenIO(&iface, nullptr);
  if (stream) SDL_SetNumberProperty(SDL_GetIOProperties(stream), SDL_PROP_IOSTREAM_FILE_DESCRIPTOR_NUMBER, STDERR_FILENO);
  return stream;
}

// A program that is there and still did not start.
std::string posixCause(const std::vector<std::string>& args) {
  std::string cause = startFailureCause(args);
  if (!cause.empty()) return cause;
  if (access(args[0].c_str(), X_OK) != 0 && args[0].find('/') != std::string::npos) {
    return args[0] + " is not allowed to run";
  }
  return args[0] + " is not a program this system can run";
}

}  // namespace

bool startRunGroup(const std::vector<std::string>& args, EngineErrors errors, RunGroup& group, std::string& error) {
  group = RunGroup{};
  if (args.empty() || args[0].empty()) {
    error = startFailureCause(args);
    return false;
  }
  std::vector<const char*> pointers;
  pointers.reserve(args.size() + 1);
  for (const std::string& a : args) pointers.push_back(a.c_str());
  pointers.push_back(nullptr);
  SDL_PropertiesID props = SDL_CreateProperties();
  if (props == 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, pointers.data());
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, SDL_PROCESS_STDIO_NULL);
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_APP);
  SDL_IOStream* errorStream = errors == EngineErrors::Inherited ? launcherErrorStream() : nullptr;
  if (errors == EngineErrors::Merged) {
    SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_TO_STDOUT_BOOLEAN, true);
  } else if (errorStream) {
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_REDIRECT);
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_POINTER, errorStream);
  } else {
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_NULL);
  }
  SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_BACKGROUND_BOOLEAN, kSessionStart);
  SDL_Process* process = nullptr;
  {
    std::lock_guard<std::mutex> turn(startTurn());
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    process = SDL_CreateProcessWithProperties(props);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  SDL_DestroyProperties(props);
  if (errorStream) SDL_CloseIO(errorStream);
  if (!process) {
    error = posixCause(args);
    return false;
  }
  auto* system = new RunSystem;
  system->engine = static_cast<pid_t>(SDL_GetNumberProperty(SDL_GetProcessProperties(process), SDL_PROP_PROCESS_PID_NUMBER, -1));
  // The engine is a child that is not reaped yet, so its group exists.
  system->group = kSessionStart && system->engine > 0 ? getpgid(system->engine) : -1;
  system->exitFd = openExitFd(system->engine);
  group.process = process;
  group.system = system;
  return true;
}

bool engineHasEnded(RunGroup& group) {
  RunSystem& s = *group.system;
  if (s.ended.load()) return true;
  siginfo_t info{};
  // WNOWAIT: the engine stays a zombie, which keeps its group's number in use.
  if (waitid(P_PID, static_cast<id_t>(s.engine), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
    s.ended = info.si_pid == s.engine;
  } else {
    s.ended = errno == ECHILD;
  }
  return s.ended.load();
}

void waitForOutput(RunGroup& group, int ms) {
  RunSystem& s = *group.system;
  pollfd fds[3];
  nfds_t count = 0;
  fds[count++] = {outputFd(group), POLLIN, 0};
  const bool watchExit = !s.ended.load() && s.exitFd >= 0;
  if (watchExit) fds[count++] = {s.exitFd, POLLIN, 0};
  if (quitPipe[0] >= 0 && !quitFlag.load()) fds[count++] = {quitPipe[0], POLLIN, 0};
  int timeout = ms;
  if (!s.ended.load() && s.exitFd < 0 && (timeout < 0 || timeout > kExitCheckMs)) timeout = kExitCheckMs;
  poll(fds, count, timeout);
}

void waitForEngine(RunGroup& group) {
  RunSystem& s = *group.system;
  while (!s.ended.load()) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(s.engine), &info, WEXITED | WNOWAIT) == 0 || errno != EINTR) s.ended = true;
  }
}

namespace {

void signalRun(RunGroup& group, int signal) {
  if (!group.system) return;
  if (group.system->group > 0) kill(-group.system->group, signal);
  else if (group.system->engine > 0 && !group.system->ended.load()) kill(group.system->engine, signal);
}

}  // namespace

void endRunGroup(RunGroup& group) { signalRun(group, SIGKILL); }

void askRunGroupToEnd(RunGroup& group) { signalRun(group, SIGTERM); }

EngineEnd finishRunGroup(RunGroup& group, bool sdlAlive) {
  EngineEnd end;
  RunSystem* s = group.system;
  if (!s) return end;
  waitForEngine(group);
  // Before the engine is reaped its group's number cannot name another group.
  endRunGroup(group);
  int status = 0;
  pid_t got = -1;
  do {
    got = waitpid(s->engine, &status, 0);
  } while (got < 0 && errno == EINTR);
  if (got == s->engine) {
    end.known = true;
    if (WIFEXITED(status)) {
      end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
      end.signal = WTERMSIG(status);
    }
  }
  if (quitGroup.load() == s->group) quitGroup.store(-1);
  if (s->exitFd >= 0) close(s->exitFd);
  delete s;
  group.system = nullptr;
  if (sdlAlive) SDL_DestroyProcess(group.process);
  group.process = nullptr;
  return end;
}

void catchQuitSignals(RunGroup& group) {
  if (quitPipe[0] < 0 && pipe(quitPipe) == 0) {
    for (int fd : quitPipe) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  if (group.system) quitGroup.store(group.system->group);
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() { return quitFlag.load() != 0; }
