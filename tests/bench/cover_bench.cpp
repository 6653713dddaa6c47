// Scrolls the Library page through 1,000 games, frame by frame at 60 frames a
// second, with a software renderer standing in for the window's: each frame is
// built, its new textures made and the whole frame drawn. Prints the longest
// frame and the process's peak resident memory.
//   cover_bench art FOLDER COUNT      writes COUNT distinct 1920x1080 pictures
//   cover_bench scroll LIBRARY        scrolls the library to its end
// A run per process, so that each peak is its own.
#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "library/game_status.h"
#include "library/library_file.h"
#include "ui/frame.h"
#include "ui/kit/png_file.h"
#include "ui/ui_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A picture as cover services hand them out: smooth colour with some grain,
// so that it compresses about as well as real art does.
int writeArt(const std::string& folder, int count) {
  SDL_Surface* s = SDL_CreateSurface(1920, 1080, SDL_PIXELFORMAT_RGBA32);
  uint32_t noise = 12345;
  for (int n = 0; n < count; ++n) {
    for (int y = 0; y < s->h; ++y) {
      uint8_t* px = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x, px += 4) {
        noise = noise * 1664525u + 1013904223u;
        const int grain = static_cast<int>((noise >> 24) & 7u);
        px[0] = static_cast<uint8_t>((x * 255 / 1919 + 37 * n) % 256 / 2 + grain);
        px[1] = static_cast<uint8_t>(y * 200 / 1079 + grain);
        px[2] = static_cast<uint8_t>((x + y + 17 * n) % 256 / 3 + grain);
        px[3] = 255;
      }
    }
    const std::string path = folder + "/art-" + std::to_string(n) + ".png";
    if (!savePngSurface(s, path)) {
      std::fprintf(stderr, "cover_bench: %s\n", SDL_GetError());
      return 1;
    }
  }
  SDL_DestroySurface(s);
  return 0;
}

// Every picture the last frame drew is in (or failed).
bool picturesSettled(const LauncherState& state) {
  for (const GameEntry& g : state.library.games) {
    if (g.coverPending) return false;
  }
  return true;
}

int scroll(const std::string& library) {
  UiHarness ui;
  LauncherState& s = ui.state;
  SDL_Surface* target = SDL_CreateSurface(1280, 720, SDL_PIXELFORMAT_XRGB8888);
  s.renderer = SDL_CreateSoftwareRenderer(target);
  if (!s.renderer) return 1;
  ImGui::GetIO().BackendFlags &= ~ImGuiBackendFlags_RendererHasTextures;
  ImGui_ImplSDLRenderer3_Init(s.renderer);
  s.places.libraryPath = library;
  s.library = readLibrary(library);
  s.kit.state = "ready";
  for (GameEntry& g : s.library.games) g.colourFraction = initialColourFraction(g.state);
  const std::string last = "tile " + s.library.games.back().id;

  ImGuiIO& io = ImGui::GetIO();
  double longest = 0.0;
  int frames = 0, quiet = 0;
  bool atEnd = false;
  Clock::time_point next = Clock::now();
  // Down one wheel notch whenever the pictures on screen are in; the end is
  // reached when the last tile's bottom is on screen.
  while (!(atEnd && picturesSettled(s)) && frames < 100000) {
    const Clock::time_point start = Clock::now();
    io.AddMousePosEvent(640.0f, 400.0f);
    if (!atEnd && picturesSettled(s) && ++quiet >= 2) {
      io.AddMouseWheelEvent(0.0f, -1.0f);
      quiet = 0;
    }
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplSDLRenderer3_NewFrame();
    ImGui::NewFrame();
    frameStep(s, io.DeltaTime);
    ImGui::Render();
    SDL_SetRenderDrawColor(s.renderer, 12, 16, 26, 255);
    SDL_RenderClear(s.renderer);
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), s.renderer);
    // The software renderer draws what it was given when the frame is presented.
    SDL_RenderPresent(s.renderer);
    // The first frames bake the fonts, with or without pictures.
    if (frames >= 30) longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ++frames;
    const SubmittedItem* tile = findItem(s, last);
    atEnd = atEnd || (tile && tile->max.y <= io.DisplaySize.y);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("longest_frame_ms=%.2f peak_rss_kb=%ld frames=%d\n", longest, usage.ru_maxrss, frames);
  ImGui_ImplSDLRenderer3_Shutdown();
  SDL_DestroyRenderer(s.renderer);
  s.renderer = nullptr;
  SDL_DestroySurface(target);
  return atEnd ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "art" && argc > 3) return writeArt(argv[2], std::atoi(argv[3]));
  if (mode == "scroll") return scroll(argv[2]);
  std::fputs("usage: cover_bench art FOLDER COUNT | cover_bench scroll LIBRARY\n", stderr);
  return 2;
}
