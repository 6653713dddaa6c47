// Windows: the engine is put in a job object of its own as soon as SDL has
// created it; every process it starts joins the job. Its output pipe is made
// to block, so reads wait for the engine's output; once the engine has ended,
// a timer ends what is left of the job after kRunDrainMs, which closes the
// pipe and lets the last read return.
#include "engine/run_group.h"

#include <windows.h>

#include <atomic>
#include <thread>

#include "engine/start_failure.h"

struct RunSystem {
  HANDLE job = nullptr;
  HANDLE engine = nullptr;
  HANDLE exitWait = nullptr;
  // Set by the exit callback, read once that callback has finished.
  HANDLE drainTimer = nullptr;
  // Copies the engine's error output to a console, which a child started
  // without a console window of its own cannot write to itself.
  std::thread errorRelay;
};

namespace {

// The console's quit request reaches a handler that takes no argument.
std::atomic<int> quitFlag{0};
std::atomic<HANDLE> quitJob{nullptr};

BOOL WINAPI onConsoleQuit(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  quitFlag.store(1);
  HANDLE job = quitJob.load();
  if (job) TerminateJobObject(job, 1);
  return TRUE;
}

void CALLBACK onDrainEnd(void* job, BOOLEAN) { TerminateJobObject(static_cast<HANDLE>(job), 1); }

void CALLBACK onEngineExit(void* context, BOOLEAN) {
  auto* s = static_cast<RunSystem*>(context);
  CreateTimerQueueTimer(&s->drainTimer, nullptr, onDrainEnd, s->job, kRunDrainMs, 0, WT_EXECUTEONLYONCE);
}

std::wstring wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
  out.resize(out.size() - 1);
  return out;
}

std::string narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

// Windows starts no program by a path of MAX_PATH characters or more; the
// short form of the same path, where the volume keeps one, starts it.
bool shortenProgram(std::string& program) {
  if (program.size() < MAX_PATH) return true;
  std::wstring path = L"\\\\?\\" + wide(program);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return false;
  std::wstring shortPath(size, L'\0');
  const DWORD got = GetShortPathNameW(path.c_str(), shortPath.data(), size);
  if (got == 0 || got >= size) return false;
  shortPath.resize(got);
  if (shortPath.rfind(L"\\\\?\\", 0) == 0) shortPath.erase(0, 4);
  if (shortPath.size() >= MAX_PATH) return false;
  program = narrow(shortPath);
  return true;
}

SDL_IOStream* outputStream(RunGroup& group) { return SDL_GetProcessOutput(group.process); }

void makeBlocking(SDL_IOStream* stream) {
  if (!stream) return;
  HANDLE pipe = SDL_GetPointerProperty(SDL_GetIOProperties(stream), SDL_PROP_IOSTREAM_WINDOWS_HANDLE_POINTER, nullptr);
  DWORD mode = PIPE_READMODE_BYTE | PIPE_WAIT;
  if (pipe) SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
}

// Until the engine's error pipe closes, as it comes.
void relayErrors(SDL_IOStream* errors, HANDLE console) {
  char buffer[4096];
  for (;;) {
    const size_t got = SDL_ReadIO(errors, buffer, sizeof buffer);
    if (got == 0) return;
    DWORD written = 0;
    WriteFile(console, buffer, static_cast<DWORD>(got), &written, nullptr);
  }
}

}  // namespace

bool startRunGroup(const std::vector<std::string>& args, EngineErrors errors, RunGroup& group, std::string& error) {
  group = RunGroup{};
  if (args.empty() || args[0].empty()) {
    error = startFailureCause(args);
    return false;
  }
  std::vector<std::string> call = args;
  if (!shortenProgram(call[0])) {
    error = "the path of " + args[0] + " is longer than Windows allows (259 characters)";
    return false;
  }
  std::vector<const char*> pointers;
  pointers.reserve(call.size() + 1);
  for (const std::string& a : call) pointers.push_back(a.c_str());
  pointers.push_back(nullptr);
  SDL_PropertiesID props = SDL_CreateProperties();
  if (props == 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, pointers.data());
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, SDL_PROCESS_STDIO_NULL);
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_APP);
  if (errors == EngineErrors::Merged) {
    SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_TO_STDOUT_BOOLEAN, true);
  }
  // Started from a shortcut the launcher has no error stream to hand on.
  HANDLE own = GetStdHandle(STD_ERROR_HANDLE);
  const bool usable = own != nullptr && own != INVALID_HANDLE_VALUE;
  const bool console = usable && GetFileType(own) == FILE_TYPE_CHAR;
  if (errors == EngineErrors::Inherited) {
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER,
                          console ? SDL_PROCESS_STDIO_APP : usable ? SDL_PROCESS_STDIO_INHERITED : SDL_PROCESS_STDIO_NULL);
  }
  SDL_Process* process = SDL_CreateProcessWithProperties(props);
  SDL_DestroyProperties(props);
  if (!process) {
    std::string cause = startFailureCause(call);
    error = cause.empty() ? std::string(SDL_GetError()) : cause;
    return false;
  }
  auto* s = new RunSystem;
  const DWORD pid =
      static_cast<DWORD>(SDL_GetNumberProperty(SDL_GetProcessProperties(process), SDL_PROP_PROCESS_PID_NUMBER, 0));
  // SDL holds the process's own handle, so its id names no other process.
  s->engine = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION,
                          FALSE, pid);
  s->job = CreateJobObjectW(nullptr, nullptr);
  if (s->job && s->engine) AssignProcessToJobObject(s->job, s->engine);
  makeBlocking(SDL_GetProcessOutput(process));
  if (errors == EngineErrors::Inherited && console) {
    auto* stream = static_cast<SDL_IOStream*>(
        SDL_GetPointerProperty(SDL_GetProcessProperties(process), SDL_PROP_PROCESS_STDERR_POINTER, nullptr));
    makeBlocking(stream);
    if (stream) s->errorRelay = std::thread(relayErrors, stream, own);
  }
  if (s->engine && s->job) {
    RegisterWaitForSingleObject(&s->exitWait, s->engine, onEngineExit, s, INFINITE, WT_EXECUTEONLYONCE);
  }
  group.process = process;
  group.system = s;
  return true;
}

void waitForOutput(RunGroup& group, int ms) {
  // Reads wait by themselves; only a stream that says it has nothing yet comes here.
  (void)outputStream(group);
  if (group.system->engine) WaitForSingleObject(group.system->engine, ms < 0 ? 10 : static_cast<DWORD>(ms > 10 ? 10 : ms));
}

bool engineHasEnded(RunGroup& group) {
  return !group.system->engine || WaitForSingleObject(group.system->engine, 0) == WAIT_OBJECT_0;
}

void waitForEngine(RunGroup& group) {
  if (group.system->engine) WaitForSingleObject(group.system->engine, INFINITE);
}

void endRunGroup(RunGroup& group) {
  if (!group.system) return;
  if (group.system->job) TerminateJobObject(group.system->job, 1);
  else if (group.system->engine) TerminateProcess(group.system->engine, 1);
}

void askRunGroupToEnd(RunGroup& group) { endRunGroup(group); }

EngineEnd finishRunGroup(RunGroup& group, bool sdlAlive) {
  EngineEnd end;
  RunSystem* s = group.system;
  if (!s) return end;
  waitForEngine(group);
  if (s->exitWait) UnregisterWaitEx(s->exitWait, INVALID_HANDLE_VALUE);
  if (s->drainTimer) DeleteTimerQueueTimer(nullptr, s->drainTimer, INVALID_HANDLE_VALUE);
  endRunGroup(group);
  // Every writer of the error pipe has ended with the job.
  if (s->errorRelay.joinable()) s->errorRelay.join();
  DWORD code = 0;
  if (s->engine && GetExitCodeProcess(s->engine, &code) && code != STILL_ACTIVE) {
    end.known = true;
    end.code = static_cast<int32_t>(code);
  }
  if (quitJob.load() == s->job) quitJob.store(nullptr);
  if (s->job) CloseHandle(s->job);
  if (s->engine) CloseHandle(s->engine);
  delete s;
  group.system = nullptr;
  if (sdlAlive) SDL_DestroyProcess(group.process);
  group.process = nullptr;
  return end;
}

void catchQuitSignals(RunGroup& group) {
  if (group.system) quitJob.store(group.system->job);
  SetConsoleCtrlHandler(onConsoleQuit, TRUE);
}

bool quitSignalled() { return quitFlag.load() != 0; }
