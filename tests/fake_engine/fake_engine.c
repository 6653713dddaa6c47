/* A stand-in engine for the launcher's tests, built for Linux and for Windows.
 *
 * It records the arguments it received and answers as the environment says:
 *   KV_FAKE_ARGV_FILE  the arguments are written there as a JSON list of strings
 *                      (on Windows also the raw command line, as a second item,
 *                      and whether it was given a console window, as a third)
 *   KV_FAKE_STDOUT     a file whose bytes are copied to standard output
 *   KV_FAKE_STDERR     a file whose bytes are copied to standard error
 *   KV_FAKE_EXIT       the exit code (default 0)
 *   KV_FAKE_LANGUAGE_FILE  the LANGUAGE it was given is written there (nothing when unset)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

static void write_json_string(FILE *f, const char *s) {
  fputc('"', f);
  for (const unsigned char *p = (const unsigned char *)s; *p; ++p) {
    if (*p == '"' || *p == '\\') fprintf(f, "\\%c", *p);
    else if (*p < 0x20) fprintf(f, "\\u%04x", *p);
    else fputc(*p, f);
  }
  fputc('"', f);
}

static void copy_file(const char *path, FILE *to) {
  FILE *from = path && *path ? fopen(path, "rb") : NULL;
  if (!from) return;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, from)) > 0) fwrite(buffer, 1, n, to);
  fclose(from);
  fflush(to);
}

#ifdef _WIN32
static char *utf8(const wchar_t *w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, NULL, 0, NULL, NULL);
  char *s = malloc((size_t)n);
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s, n, NULL, NULL);
  return s;
}
#endif

int main(int argc, char **argv) {
  const char *argv_file = getenv("KV_FAKE_ARGV_FILE");
  if (argv_file && *argv_file) {
    FILE *f = fopen(argv_file, "wb");
    if (!f) return 3;
    fputs("[[", f);
#ifdef _WIN32
    /* The C library's argv is in the ANSI code page; the command line itself
       is parsed here the way Windows programs parse it. */
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t **wargv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i) {
      if (i) fputc(',', f);
      write_json_string(f, utf8(wargv[i]));
    }
    fputs("],", f);
    write_json_string(f, utf8(GetCommandLineW()));
    fputs(GetConsoleWindow() ? ",true]" : ",false]", f);
#else
    for (int i = 0; i < argc; ++i) {
      if (i) fputc(',', f);
      write_json_string(f, argv[i]);
    }
    fputs("]]", f);
#endif
    fclose(f);
  }
  const char *language_file = getenv("KV_FAKE_LANGUAGE_FILE");
  if (language_file && *language_file) {
    FILE *f = fopen(language_file, "wb");
    if (!f) return 3;
    const char *language = getenv("LANGUAGE");
    if (language) fputs(language, f);
    fclose(f);
  }
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  copy_file(getenv("KV_FAKE_STDERR"), stderr);
  copy_file(getenv("KV_FAKE_STDOUT"), stdout);
  const char *code = getenv("KV_FAKE_EXIT");
  return code && *code ? atoi(code) : 0;
}
