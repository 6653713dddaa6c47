// The crash handler on Windows: the filter Windows calls for an exception no
// one handles.
#ifdef _WIN32

#include <windows.h>

#include <boost/stacktrace/safe_dump_to.hpp>
#include <cstring>

#include "app/crash_report.h"
#include "build_config.h"

namespace {

// An exception filter is given no context of its own, so what it needs is made
// ready at start in this one record: the report must be written without
// allocating, from a state nothing else can be trusted in.
struct CrashSetup {
  wchar_t folder[4096] = {};
  char program[256] = {};
  char identity[80] = {};
  std::uintptr_t imageStart = 0;
  std::uintptr_t imageSize = 0;
  bool installed = false;
  char text[16 * 1024];
};
CrashSetup setup;

void hexBytes(const unsigned char* bytes, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count; ++i) {
    *out++ = "0123456789abcdef"[bytes[i] >> 4];
    *out++ = "0123456789abcdef"[bytes[i] & 0xf];
  }
  *out = '\0';
}

// The program's identity: the signature and age of its CodeView record, which
// its debug information carries too.
void findIdentity(HMODULE module) {
  auto* base = reinterpret_cast<const unsigned char*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  setup.imageStart = reinterpret_cast<std::uintptr_t>(base);
  setup.imageSize = nt->OptionalHeader.SizeOfImage;
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG];
  auto* entries = reinterpret_cast<const IMAGE_DEBUG_DIRECTORY*>(base + dir.VirtualAddress);
  for (DWORD i = 0; dir.VirtualAddress != 0 && i < dir.Size / sizeof(IMAGE_DEBUG_DIRECTORY); ++i) {
    if (entries[i].Type != IMAGE_DEBUG_TYPE_CODEVIEW || entries[i].SizeOfData < 24) continue;
    const unsigned char* cv = base + entries[i].AddressOfRawData;
    if (std::memcmp(cv, "RSDS", 4) != 0) continue;
    DWORD age;
    std::memcpy(&age, cv + 20, sizeof age);
    hexBytes(cv + 4, 16, setup.identity);
    char* end = setup.identity + 32;
    *end++ = '-';
    char digits[12];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + age % 10);
      age /= 10;
    } while (age != 0);
    while (n > 0) *end++ = digits[--n];
    *end = '\0';
    return;
  }
}

void causeText(DWORD code, char* out) {
  std::memcpy(out, "exception 0x", 12);
  for (int i = 0; i < 8; ++i) out[12 + i] = "0123456789abcdef"[(code >> (4 * (7 - i))) & 0xf];
  out[20] = '\0';
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  const auto pc = reinterpret_cast<std::uintptr_t>(record->ExceptionAddress);
  // The walk passes this filter and the system's exception dispatch first;
  // the backtrace starts where the exception was.
  std::uintptr_t raw[128];
  const std::size_t got = boost::stacktrace::safe_dump_to(0, raw, sizeof raw);
  std::size_t count = 0;
  while (count < got && raw[count] != 0) ++count;
  std::uintptr_t frames[128];
  const std::size_t n = framesFromFault(raw, count, pc, frames);

  char cause[24];
  causeText(record->ExceptionCode, cause);
  CrashFacts facts;
  facts.release = KV_RELEASE;
  facts.program = setup.program;
  facts.platform = "windows-x64";
  facts.buildId = setup.identity;
  facts.cause = cause;
  facts.faultAddress = pc;
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    facts.hasAccessedAddress = true;
    facts.accessedAddress = static_cast<std::uintptr_t>(record->ExceptionInformation[1]);
  }
  facts.imageStart = setup.imageStart;
  facts.imageSize = setup.imageSize;
  facts.frames = frames;
  facts.frameCount = n;
  const std::size_t length = formatCrashReport(facts, setup.text, sizeof setup.text);

  wchar_t path[4096 + 40];
  std::size_t folderLength = wcslen(setup.folder);
  std::memcpy(path, setup.folder, folderLength * sizeof(wchar_t));
  char name[40];
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  crashReportName(static_cast<std::int64_t>(ticks / 10000000ULL) - 11644473600LL, name, sizeof name);
  for (std::size_t i = 0; name[i] && folderLength + i + 1 < sizeof path / sizeof path[0]; ++i) {
    path[folderLength + i] = static_cast<wchar_t>(name[i]);
    path[folderLength + i + 1] = L'\0';
  }
  CreateDirectoryW(setup.folder, nullptr);
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, setup.text, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
  }
  // Ended here, with the exception as its exit code: left to the system's
  // debugger hook, the code a caller sees is not certain (under wine it is
  // sometimes 0), and the report already says what happened.
  TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool installCrashHandler(const std::string& logsFolder) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, logsFolder.c_str(), -1, setup.folder,
                                    static_cast<int>(sizeof setup.folder / sizeof setup.folder[0]));
  if (n <= 0) setup.folder[0] = L'\0';
  if (setup.installed) return true;
  wchar_t exe[4096];
  DWORD len = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(sizeof exe / sizeof exe[0]));
  if (len >= sizeof exe / sizeof exe[0]) len = 0;
  exe[len] = L'\0';
  const wchar_t* name = exe;
  for (DWORD i = 0; i < len; ++i) {
    if (exe[i] == L'\\' || exe[i] == L'/') name = exe + i + 1;
  }
  if (len > 0) WideCharToMultiByte(CP_UTF8, 0, name, -1, setup.program, sizeof setup.program, nullptr, nullptr);
  findIdentity(GetModuleHandleW(nullptr));
  SetUnhandledExceptionFilter(onCrash);
  setup.installed = true;
  return true;
}

#endif
