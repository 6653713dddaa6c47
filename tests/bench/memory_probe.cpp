// What the fonts and a library take in memory, each measured in a process
// of its own:
//   memory_probe fonts FOLDER   loads the fonts as the launcher does
//   memory_probe library FILE   reads the library as the launcher does
// prints: bytes=B held_kb=H peak_kb=P items=N, where B is the size of the
// files read, H the heap in use afterwards less before, P the peak resident
// memory less the resident memory before, and N the fonts or games read.
#include <imgui.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/library_file.h"
#include "ui/kit/appearance.h"
#include "ui/kit/font_files.h"

namespace {

long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

size_t heapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1], path = argv[2];
  ImGuiContext* context = ImGui::CreateContext();
  const long rssBefore = statusKb("VmRSS:");
  const size_t heapBefore = heapInUse();
  size_t bytes = 0, items = 0;
  Appearance appearance;
  Library library;
  if (mode == "fonts") {
    if (!loadFonts(appearance, path)) return 1;
    for (const auto& file : appearance.fontFiles) bytes += file ? file->size : 0;
    items = appearance.fontFiles.size();
  } else {
    library = readLibrary(path);
    if (!library.error.empty()) {
      std::fprintf(stderr, "memory_probe: %s\n", library.error.c_str());
      return 1;
    }
    bytes = std::filesystem::file_size(path);
    items = library.games.size();
  }
  const size_t heapAfter = heapInUse();
  std::printf("bytes=%zu held_kb=%.1f peak_kb=%ld items=%zu\n", bytes,
              static_cast<double>(heapAfter - heapBefore) / 1024.0, statusKb("VmHWM:") - rssBefore, items);
  ImGui::DestroyContext(context);
  return 0;
}
