/* Stands in for the bundled python\pythonw.exe under wine, where no Windows
 * Python exists: it runs the Linux Python named by KV_BRIDGE_PYTHON (a Z:
 * path) on the same arguments, with every argument that is a Z: path turned
 * back into the Linux path it names, on the same standard streams, and exits
 * with its exit code.
 *
 * Wine starts a Linux program without a process handle to wait on and on
 * its own standard streams rather than the ones handed over, so the program
 * is run by /bin/sh with its output going to two files, which this bridge
 * passes on as they grow, and its exit code to a third, which ends the run.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>
#include <shellapi.h>

/* Appends one argument to a command line, quoted the way Windows programs
 * (and wine, for a Linux program) split it again. */
static void append_quoted(wchar_t *line, const wchar_t *arg) {
  wchar_t *out = line + wcslen(line);
  if (out != line) *out++ = L' ';
  *out++ = L'"';
  for (const wchar_t *p = arg;; ++p) {
    size_t slashes = 0;
    while (*p == L'\\') {
      ++slashes;
      ++p;
    }
    if (*p == L'\0' || *p == L'"') {
      /* Backslashes before a quote or the closing quote are doubled. */
      for (size_t i = 0; i < slashes * 2; ++i) *out++ = L'\\';
      if (*p == L'\0') break;
      *out++ = L'\\';
      *out++ = L'"';
    } else {
      for (size_t i = 0; i < slashes; ++i) *out++ = L'\\';
      *out++ = *p;
    }
  }
  *out++ = L'"';
  *out = L'\0';
}

/* A Z: path as the Linux path it names; any other argument unchanged. */
static const wchar_t *linux_path(wchar_t *arg) {
  if ((arg[0] == L'Z' || arg[0] == L'z') && arg[1] == L':' && (arg[2] == L'\\' || arg[2] == L'/')) {
    for (wchar_t *p = arg + 2; *p; ++p) {
      if (*p == L'\\') *p = L'/';
    }
    return arg + 2;
  }
  return arg;
}

int wmain(void) {
  int count = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
  const wchar_t *python = _wgetenv(L"KV_BRIDGE_PYTHON");
  if (!argv || !python) {
    fputs("python_bridge: set KV_BRIDGE_PYTHON to the Z: path of a Linux python\n", stderr);
    return 2;
  }
  /* The exit code goes beside the bridge, in a folder both sides name. */
  wchar_t folder[MAX_PATH], base[MAX_PATH], python_path[MAX_PATH];
  wchar_t code_file[MAX_PATH + 8], out_file[MAX_PATH + 8], err_file[MAX_PATH + 8];
  wchar_t base_path[MAX_PATH];
  GetModuleFileNameW(NULL, folder, MAX_PATH);
  *wcsrchr(folder, L'\\') = L'\0';
  GetTempFileNameW(folder, L"kvb", 0, base);
  swprintf(code_file, MAX_PATH + 8, L"%ls.code", base);
  swprintf(out_file, MAX_PATH + 8, L"%ls.out", base);
  swprintf(err_file, MAX_PATH + 8, L"%ls.err", base);
  wcscpy(base_path, base);
  wcsncpy(python_path, python, MAX_PATH - 1);
  python_path[MAX_PATH - 1] = L'\0';

  size_t size = 512 + wcslen(base_path) * 2 + wcslen(python_path) * 2;
  for (int i = 1; i < count; ++i) size += wcslen(argv[i]) * 2 + 8;
  wchar_t *line = calloc(size, sizeof(wchar_t));
  append_quoted(line, L"/bin/sh");
  append_quoted(line, L"-c");
  append_quoted(line, L"b=$1; shift; PYTHONUNBUFFERED=1 \"$@\" </dev/null >\"$b.out\" 2>\"$b.err\"; "
                      L"echo $? >\"$b.tmp\"; mv \"$b.tmp\" \"$b.code\"");
  append_quoted(line, L"sh");
  append_quoted(line, linux_path(base_path));
  append_quoted(line, linux_path(python_path));
  for (int i = 1; i < count; ++i) append_quoted(line, linux_path(argv[i]));

  STARTUPINFOW si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  memset(&pi, 0, sizeof pi);
  if (!CreateProcessW(L"Z:\\bin\\sh", line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
    fprintf(stderr, "python_bridge: cannot start /bin/sh (error %lu)\n", GetLastError());
    return 2;
  }
  struct Relay {
    const wchar_t *file;
    HANDLE to;
    long long done;
  } relays[2] = {{out_file, GetStdHandle(STD_OUTPUT_HANDLE), 0}, {err_file, GetStdHandle(STD_ERROR_HANDLE), 0}};
  for (;;) {
    /* Read before looking for the end, so nothing written last is lost. */
    FILE *end = _wfopen(code_file, L"rb");
    for (int r = 0; r < 2; ++r) {
      FILE *f = _wfopen(relays[r].file, L"rb");
      if (!f) continue;
      _fseeki64(f, relays[r].done, SEEK_SET);
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        DWORD written = 0;
        WriteFile(relays[r].to, buffer, (DWORD)n, &written, NULL);
        relays[r].done += (long long)n;
      }
      fclose(f);
    }
    if (end) {
      int code = 2;
      if (fscanf(end, "%d", &code) != 1) code = 2;
      fclose(end);
      DeleteFileW(code_file);
      DeleteFileW(out_file);
      DeleteFileW(err_file);
      DeleteFileW(base);
      return code;
    }
    Sleep(20);
  }
}
