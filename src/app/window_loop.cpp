#include "app/window_loop.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/capture.h"
#include "app/command_line.h"
#include "app/controller_gate.h"
#include "app/crash_report.h"
#include "app/frame_pacing.h"
#include "app/resting_loop.h"
#include "app/startup_failure.h"
#include "app/window_placement.h"
#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine/main_wake.h"
#include "engine/request_keys.h"
#include "library/game_status.h"
#include "library/output_folders.h"
#include "ui/pages/controller_test.h"
#include "ui/closing.h"
#include "ui/engine_fold.h"
#include "ui/kit/font_files.h"
#include "ui/frame.h"
#include "ui/launcher_state.h"
#include "ui/kit/theme.h"

namespace {

constexpr float kMaxFrameTime = 0.1f;
constexpr float kCaptureFrameTime = 1.0f / 60.0f;
// While closing, the loop looks at least this often (ms) whether what is due was ended.
constexpr int kClosingPassMs = 100;

// The display scale as the window reports it, kept within 0.5 to 4.
float windowDisplayScale(SDL_Window* window) {
  float scale = SDL_GetWindowDisplayScale(window);
  float density = SDL_GetWindowPixelDensity(window);
  if (!(scale > 0.0f) || !(density > 0.0f)) return 1.0f;
  return std::clamp(scale / density, 0.5f, 4.0f);
}

void shutDown(LauncherState& state) {
  for (auto& [id, pad] : state.controllerTest.controllers) {
    if (pad) SDL_CloseGamepad(pad);
  }
  state.controllerTest.controllers.clear();
  ImGui_ImplSDLRenderer3_Shutdown();
  ImGui_ImplSDL3_Shutdown();
  ImGui::DestroyContext();
  SDL_DestroyRenderer(state.renderer);
  SDL_DestroyWindow(state.window);
  state.renderer = nullptr;
  state.window = nullptr;
  // Engine workers may still be running; from here on they leave SDL alone.
  closeProcessGate(*state.runs.processGate);
  SDL_Quit();
}

// What the launcher was started with, where the rest of the program reads it.
void takeOptions(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder,
                 const std::vector<std::string>& engineCommand) {
  state.places.baseFolder = baseFolder;
  state.places.libraryPath = options.libraryFile;
  state.places.fontsFolder = options.fontsFolder;
  state.language.folder = options.languagesFolder;
  state.runs.engineCommand = engineCommand;
  state.places.dataFolder = options.dataFolder;
  state.places.sharedFolder = options.sharedFolder;
  state.kit.root = options.kitRoot;
  state.kit.url = options.kitUrl;
  state.kit.releaseApiUrl = options.releaseApiUrl;
  state.kit.symbolsUrl = options.symbolsUrl;
  state.kit.allowLocal = options.kitAllowLocal;
  state.runs.captureMode = !options.screenshotFile.empty();
  // A capture never shares the stop file of a window open on the same library.
  if (state.runs.captureMode) state.places.stopFileName = captureStopFileName();
  state.runs.liveMode = options.live;
  state.liveSeconds = options.liveSeconds;
  state.scrollOffset = options.scroll;
}

// The start-up steps that can fail: SDL, the window, its renderer, the GUI and
// the fonts. Returns 0, or the exit code once the failure has been shown.
int openWindow(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder) {
  const bool capture = state.runs.captureMode;
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
    showStartupFailure(std::string("SDL could not start (") + SDL_GetError() + ").", baseFolder);
    return kExitStartupFailure;
  }
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Closing the window may ask first; a quit event then comes only from outside (a signal).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_WindowFlags flags = capture ? SDL_WINDOW_RESIZABLE : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY);
  state.window = SDL_CreateWindow("Korvane", options.windowWidth, options.windowHeight, flags);
  if (!state.window) {
    showStartupFailure(std::string("The window could not be created (") + SDL_GetError() + ").", baseFolder);
    return kExitStartupFailure;
  }
  if (!capture) fitToDisplay(state, options.windowWidth, options.windowHeight);
  state.controllerGate.windowFocused = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  state.renderer = SDL_CreateRenderer(state.window, capture ? kCaptureRenderer : nullptr);
  if (!state.renderer) {
    showStartupFailure(std::string("The graphics could not be started (") + SDL_GetError() + ").", baseFolder);
    return kExitStartupFailure;
  }
  SDL_SetRenderVSync(state.renderer, capture ? 0 : 1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  // The library's box for conflicting ids is for programmers; the UI tests catch them.
  io.ConfigDebugHighlightIdConflicts = false;
  ImGui_ImplSDL3_InitForSDLRenderer(state.window, state.renderer);
  ImGui_ImplSDLRenderer3_Init(state.renderer);

  if (!loadFonts(state.appearance, state.places.fontsFolder)) {
    showStartupFailure("A font file is missing or unreadable in " + absoluteFolder(state.places.fontsFolder) + ".",
                       baseFolder);
    return kExitStartupFailure;
  }
  return 0;
}

// The language the window opens in: the command line's, else the stored
// one, else the system's. Returns 0, or the exit code once a language the
// command line asked for could not be shown.
int startLanguage(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder) {
  // Read before the engine's LANGUAGE goes into the environment SDL reads them from.
  state.language.system = systemLocales();
  const std::string& stored = state.library.languagePreference;
  const std::string setting = !options.language.empty() ? options.language
                              : findLanguage(stored)    ? stored
                                                        : std::string(kFollowSystem);
  // A capture is the same picture on every machine: it follows no system's languages.
  if (state.runs.captureMode) state.language.system.clear();
  const std::string problem = applyLanguageSetting(state.language, setting);
  if (problem.empty()) return 0;
  if (!options.language.empty() && options.language != kFollowSystem) {
    showStartupFailure(problem, baseFolder);
    return kExitStartupFailure;
  }
  std::fprintf(stderr, "launcher: %s\n", problem.c_str());
  return 0;
}

// The library the window opens on, the theme, size and language it asks for,
// and the first scan when there is no library file yet.
int readStartLibrary(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder) {
  state.appearance.uiScale = 0.0f;
  state.library = readLibrary(state.places.libraryPath);
  if (int failed = startLanguage(state, options, baseFolder)) return failed;
  const std::string& themePref = state.library.themePreference;
  state.appearance.themeSetting = !options.theme.empty()                         ? options.theme
                       : (themePref == "light" || themePref == "dark") ? themePref
                                                                       : "system";
  state.appearance.paletteBase = state.appearance.paletteCurrent = themePalette(state.appearance.themeSetting, SDL_GetSystemTheme());
  const std::string& sizePref = state.library.interfaceSizePreference;
  state.appearance.interfaceSize = (sizePref == "small" || sizePref == "large") ? sizePref : "normal";
  state.appearance.displayScale = windowDisplayScale(state.window);

  SDL_PathInfo libraryInfo;
  if (!state.runs.captureMode && !SDL_GetPathInfo(state.places.libraryPath.c_str(), &libraryInfo)) {
    startRequest(state.runs, firstScanRequest(state.places));
  }

  state.places.gamesFolder = gamesFolderOf(state.library, state.places.libraryPath);
  for (GameEntry& g : state.library.games) g.colourFraction = initialColourFraction(g.state);
  state.nav.selectedIndex = initialSelection(state.library.games, options.selectId);
  return 0;
}

// While closing: what is due is ended; true once the launcher may quit.
bool stepClosing(LauncherState& state) {
  if (state.closing.plan == ClosePlan::None) return false;
  if (state.closing.plan == ClosePlan::LetFinish && (SDL_GetWindowFlags(state.window) & SDL_WINDOW_HIDDEN) == 0) {
    SDL_HideWindow(state.window);
  }
  return closingStep(state, SDL_GetTicks());
}

// Frames until the window closes or the capture is written; returns the exit code.
int runFrames(LauncherState& state, CaptureRun& run) {
  const bool capture = state.runs.captureMode;
  ImGuiIO& io = ImGui::GetIO();
  LoopRest rest = loopRestFromEnvironment();
  uint64_t lastFrame = SDL_GetTicks();
  uint64_t lastPresent = 0;
  int frame = 0;
  int exitCode = 0;
  for (;;) {
    bool keepRunning = true;
    // The interactive loop rests until something needs a frame; captures draw every one.
    if (!capture) {
      int wait = loopWaitMs(loopView(state, rest, SDL_GetTicksNS()));
      // Closing has deadlines of its own.
      if (state.closing.plan != ClosePlan::None && (wait < 0 || wait > kClosingPassMs)) wait = kClosingPassMs;
      if (wait != 0) SDL_WaitEventTimeout(nullptr, wait);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (capture && captureIgnoresEvent(event.type)) continue;
      ImGui_ImplSDL3_ProcessEvent(&event);
      noteWindowFocus(state.controllerGate, event, SDL_GetWindowID(state.window));
      noteEvent(rest, event, state.controllerGate.windowFocused);
      switch (event.type) {
        case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        case SDL_EVENT_WINDOW_DISPLAY_CHANGED:
        case SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED:
          state.appearance.displayScale = windowDisplayScale(state.window);
          break;
        case SDL_EVENT_SYSTEM_THEME_CHANGED:
          if (state.appearance.themeSetting == "system") {
            state.appearance.paletteBase = state.appearance.paletteCurrent = themePalette(state.appearance.themeSetting, SDL_GetSystemTheme());
            if (state.appearance.uiScale > 0.0f) applyTheme(state);
          }
          break;
        case SDL_EVENT_USER:
          // A second start on this library: the window comes forward, and stays.
          if (!capture && event.user.code == kComeForwardEvent) {
            cancelLetFinish(state);
            SDL_ShowWindow(state.window);
            if (SDL_GetWindowFlags(state.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(state.window);
            SDL_RaiseWindow(state.window);
          }
          break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
          if (capture) keepRunning = false;
          else closeRequested(state);
          break;
        case SDL_EVENT_LOCALE_CHANGED:
          // Windows tells when the player changes the system's languages; the window follows at once.
          if (state.language.setting == kFollowSystem && !capture) {
            state.language.system = systemLocales();
            state.language.wanted = kFollowSystem;
          }
          break;
        case SDL_EVENT_QUIT:
          if (capture) keepRunning = false;
          else quitRequested(state);
          break;
        default:
          break;
      }
    }
    if (!capture && stepClosing(state)) keepRunning = false;
    if (!capture && keepRunning) {
      const LoopView view = loopView(state, rest, SDL_GetTicksNS());
      if (loopWaitMs(view) != 0) {
        // A hidden window draws nothing, but what the workers published is taken in.
        if (!view.visible && rest.published) {
          takeMainLoopWake(*state.runs.processGate);
          foldEngineResults(state);
          rest.published = false;
        }
        continue;
      }
    }
    takeMainLoopWake(*state.runs.processGate);
    handOverControllers(state);
    ImGui_ImplSDLRenderer3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    gateControllerInput(state.controllerGate);
    if (capture) {
      hideRealMouse();
      injectCaptureKeys(run, frame);
    }
    uint64_t now = SDL_GetTicks();
    const float elapsed = std::max(static_cast<float>(now - lastFrame) / 1000.0f, 1.0f / 1000.0f);
    const float frameTime = capture ? kCaptureFrameTime : std::min(elapsed, kMaxFrameTime);
    // Set before the new frame, which adds it to the GUI's clock: animations
    // read that clock, so a capture then draws the same pixels on every run.
    // A rest between frames is real time, so there the clock takes all of it
    // (the bubble's four seconds stay four seconds).
    io.DeltaTime = capture || rest.drawEveryFrame ? frameTime : elapsed;
    ImGui::NewFrame();
    frameStep(state, frameTime);
    ImGui::Render();
    uint32_t bg = (*state.appearance.paletteCurrent)[PalBackground];
    SDL_SetRenderDrawColor(state.renderer, static_cast<Uint8>(bg >> 24), static_cast<Uint8>(bg >> 16),
                           static_cast<Uint8>(bg >> 8), 255);
    SDL_RenderClear(state.renderer);
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), state.renderer);
    if (capture && keepRunning) {
      CaptureStep step = captureStep(state, run, frame, SDL_GetTicks(), liveJobRunning(state));
      if (!step.more) {
        exitCode = writeCapture(state, run);
        break;
      }
      if (step.sleep) SDL_Delay(50);
    }
    SDL_RenderPresent(state.renderer);
    if (!capture) {
      const uint64_t presented = SDL_GetTicksNS();
      const uint64_t wait = paceDelay(lastPresent, presented, frameInterval(state.window));
      if (wait > 0) SDL_DelayPrecise(wait);
      lastPresent = presented + wait;
      noteFramePresented(rest, lastPresent);
    }
    ++frame;
    lastFrame = now;
    if (!keepRunning) break;
  }
  return exitCode;
}

}  // namespace

int initialSelection(const std::vector<GameEntry>& games, const std::string& selectId) {
  int selected = 0;
  for (size_t i = 0; i < games.size(); ++i) {
    if (games[i].state == GameState::Built) {
      selected = static_cast<int>(i);
      break;
    }
  }
  if (!selectId.empty()) {
    for (size_t i = 0; i < games.size(); ++i) {
      if (games[i].id == selectId) selected = static_cast<int>(i);
    }
  }
  return selected;
}

int runWindow(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder,
              const std::vector<std::string>& engineCommand) {
  takeOptions(state, options, baseFolder, engineCommand);
  const bool capture = state.runs.captureMode;
  if (int failed = openWindow(state, options, baseFolder)) return failed;
  if (int failed = readStartLibrary(state, options, baseFolder)) return failed;
  watchForCrashes(state);

  CaptureRun run;
  if (capture) {
    captureSetUp(state, options);
    run.screenshotFile = options.screenshotFile;
  } else {
    startKitStatusCheck(state.runs, state.kit);
  }

  std::vector<ImGuiKey> keys;
  if (!parseKeys(options.keys, keys)) std::exit(kExitCommandLine);
  if (capture) {
    run.keys = keys;
    run.framesNeeded = framesNeeded(keys.size());
  }

  const int exitCode = runFrames(state, run);
  // A live capture's build, or one a quit interrupted, ends as closing ends it.
  if (capture) endCaptureRuns(state);
  shutDown(state);
  return exitCode;
}
