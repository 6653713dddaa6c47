// The crash handler on Linux: a signal handler for the signals a fault raises.
#ifndef _WIN32

#define BOOST_STACKTRACE_GNU_SOURCE_NOT_REQUIRED
#include <boost/stacktrace/safe_dump_to.hpp>

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>

#include "app/crash_report.h"
#include "build_config.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KV_SANITIZED 1
#endif
#endif
#ifndef KV_SANITIZED
#define KV_SANITIZED 0
#endif

namespace {

// A signal handler is given no context of its own, so what it needs is made
// ready at start in this one record: the report must be written without
// allocating, from a state nothing else can be trusted in.
struct CrashSetup {
  char folder[4096] = {};
  char program[256] = {};
  char buildId[80] = {};
  std::uintptr_t imageStart = 0;
  std::uintptr_t imageSize = 0;
  bool installed = false;
  char text[16 * 1024];
  alignas(16) char altStack[64 * 1024];
};
CrashSetup setup;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

// The main program's place in memory and its build id.
int findProgram(dl_phdr_info* info, std::size_t, void*) {
  std::uintptr_t end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD && ph.p_vaddr + ph.p_memsz > end) end = ph.p_vaddr + ph.p_memsz;
    if (ph.p_type != PT_NOTE) continue;
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* stop = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= stop) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const char* name = p + sizeof(ElfW(Nhdr));
      const unsigned char* desc = reinterpret_cast<const unsigned char*>(name + ((note->n_namesz + 3) & ~3u));
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        std::size_t n = 0;
        for (unsigned j = 0; j < note->n_descsz && n + 2 < sizeof setup.buildId; ++j) {
          setup.buildId[n++] = "0123456789abcdef"[desc[j] >> 4];
          setup.buildId[n++] = "0123456789abcdef"[desc[j] & 0xf];
        }
        setup.buildId[n] = '\0';
      }
      p = reinterpret_cast<const char*>(desc) + ((note->n_descsz + 3) & ~3u);
    }
  }
  setup.imageStart = info->dlpi_addr;
  setup.imageSize = end;
  return 1;  // the first object is the program itself
}

void writeReport(int sig, siginfo_t* info, void* context) {
  std::uintptr_t pc = 0;
#if defined(__x86_64__)
  pc = static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
  (void)context;
#endif
  // The unwinder walks through this handler and the signal's frame first;
  // the backtrace starts where the fault was.
  std::uintptr_t raw[128];
  const std::size_t got = boost::stacktrace::safe_dump_to(0, raw, sizeof raw);
  std::size_t count = 0;
  while (count < got && raw[count] != 0) ++count;
  std::uintptr_t frames[128];
  const std::size_t n = framesFromFault(raw, count, pc, frames);

  CrashFacts facts;
  facts.release = KV_RELEASE;
  facts.program = setup.program;
  facts.platform = "linux-x64";
  facts.buildId = setup.buildId;
  facts.cause = signalName(sig);
  facts.faultAddress = pc;
  // Only a real fault says which address it touched; a signal sent by
  // another process carries that process's id there instead.
  if ((sig == SIGSEGV || sig == SIGBUS) && info->si_code > 0) {
    facts.hasAccessedAddress = true;
    facts.accessedAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
  }
  facts.imageStart = setup.imageStart;
  facts.imageSize = setup.imageSize;
  facts.frames = frames;
  facts.frameCount = n;
  char* text = setup.text;
  const std::size_t length = formatCrashReport(facts, text, sizeof setup.text);

  char path[sizeof setup.folder + 40];
  std::size_t folderLength = std::strlen(setup.folder);
  std::memcpy(path, setup.folder, folderLength);
  crashReportName(static_cast<std::int64_t>(std::time(nullptr)), path + folderLength, sizeof path - folderLength);
  mkdir(setup.folder, 0755);
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (std::size_t done = 0; done < length;) {
    const ssize_t w = write(fd, text + done, length - done);
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  close(fd);
}

void onCrash(int sig, siginfo_t* info, void* context) {
  writeReport(sig, info, context);
  // The default action then ends the process as the signal would have.
  struct sigaction dfl = {};
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  if (info->si_code <= 0 || sig == SIGABRT) raise(sig);
}

}  // namespace

bool installCrashHandler(const std::string& logsFolder) {
#if KV_SANITIZED
  (void)logsFolder;
  return false;
#else
  std::strncpy(setup.folder, logsFolder.c_str(), sizeof setup.folder - 1);
  if (setup.installed) return true;
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    const char* slash = std::strrchr(exe, '/');
    const char* name = slash ? slash + 1 : exe;
    const std::size_t length = std::min(std::strlen(name), sizeof setup.program - 1);
    std::memcpy(setup.program, name, length);
    setup.program[length] = '\0';
  }
  dl_iterate_phdr(findProgram, nullptr);
  // Walked once now, so that the unwinder has loaded what it needs before a crash.
  std::uintptr_t warm[4];
  boost::stacktrace::safe_dump_to(0, warm, sizeof warm);

  stack_t alt = {};
  alt.ss_sp = setup.altStack;
  alt.ss_size = sizeof setup.altStack;
  sigaltstack(&alt, nullptr);  // a stack overflow is reported too
  struct sigaction action = {};
  action.sa_sigaction = onCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
  setup.installed = true;
  return true;
#endif
}

#endif
