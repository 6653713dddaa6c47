/* Starts one program the way the launcher starts its engine (SDL's process
 * call with the null device as input and the error stream merged into a
 * pipe), copies what it wrote to standard output and exits with its code.
 *
 * The program and its arguments come from the file named by the one argument,
 * as UTF-8 strings each ended by a zero byte, so that nothing but SDL's own
 * quoting stands between the list and the program.
 */
#include <SDL3/SDL.h>
#include <stdio.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char **argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (argc != 2) {
    fputs("usage: process_probe ARGUMENT-FILE\n", stderr);
    return 2;
  }
  size_t size = 0;
  char *text = SDL_LoadFile(argv[1], &size);
  if (!text || size == 0 || text[size - 1] != '\0') {
    fprintf(stderr, "process_probe: cannot read %s\n", argv[1]);
    return 2;
  }
  const char *args[64];
  int count = 0;
  for (size_t at = 0; at < size && count < 63; at += SDL_strlen(text + at) + 1) args[count++] = text + at;
  args[count] = NULL;

  SDL_PropertiesID props = SDL_CreateProperties();
  SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, (void *)args);
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, SDL_PROCESS_STDIO_NULL);
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_APP);
  SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_TO_STDOUT_BOOLEAN, true);
  SDL_Process *process = SDL_CreateProcessWithProperties(props);
  SDL_DestroyProperties(props);
  if (!process) {
    fprintf(stderr, "process_probe: %s\n", SDL_GetError());
    return 2;
  }
  size_t got = 0;
  int code = -1;
  void *output = SDL_ReadProcess(process, &got, &code);
  if (output) fwrite(output, 1, got, stdout);
  SDL_free(output);
  SDL_DestroyProcess(process);
  SDL_free(text);
  return code;
}
