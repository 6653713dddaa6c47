// The floor the launcher's start-up and idle cost are measured against: the
// least an SDL3 and Dear ImGui program of ours does to show a window with the
// same five fonts. It presents empty frames, paced as the launcher paces
// them, until it is asked to quit.
//   floor FONTS_DIR
// On quitting it prints frames=N seconds=S: the frame rate the pacing held.
#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include <cstdio>
#include <string>

#include "app/frame_pacing.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string fonts = argv[1];
  if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return 1;
  SDL_Window* window = SDL_CreateWindow("Korvane floor", 1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, nullptr) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderVSync(renderer, 1);
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
  ImGui_ImplSDLRenderer3_Init(renderer);
  for (const char* name : {"AdwaitaSans-Regular.ttf", "AdwaitaSans-SemiBold.ttf", "AdwaitaSans-Bold.ttf",
                           "AdwaitaMono-Regular.ttf", "RussoOne-Regular.ttf"}) {
    if (!io.Fonts->AddFontFromFileTTF((fonts + "/" + name).c_str(), 18.0f)) return 1;
  }
  uint64_t lastPresent = 0, frames = 0;
  const uint64_t begin = SDL_GetTicksNS();
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ImGui_ImplSDL3_ProcessEvent(&event);
      if (event.type == SDL_EVENT_QUIT) running = false;
    }
    ImGui_ImplSDLRenderer3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    ImGui::NewFrame();
    ImGui::Render();
    // The launcher's light background, so the probe sees both the same way.
    SDL_SetRenderDrawColor(renderer, 0xF2, 0xF0, 0xFA, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
    SDL_RenderPresent(renderer);
    const uint64_t presented = SDL_GetTicksNS();
    const uint64_t wait = paceDelay(lastPresent, presented, frameInterval(window));
    if (wait > 0) SDL_DelayPrecise(wait);
    lastPresent = presented + wait;
    ++frames;
  }
  std::printf("frames=%llu seconds=%.2f\n", static_cast<unsigned long long>(frames),
              static_cast<double>(SDL_GetTicksNS() - begin) / 1e9);
  ImGui_ImplSDLRenderer3_Shutdown();
  ImGui_ImplSDL3_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
