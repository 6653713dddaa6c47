#include "app/capture.h"

#include <SDL3/SDL.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/command_line.h"
#include "engine/engine_runs.h"
#include "kit/build_kit.h"
#include "ui/closing.h"
#include "ui/pages/add_game.h"
#include "ui/frame_rules.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"
#include "ui/kit/png_file.h"

namespace {

struct KeyName {
  const char* name;
  ImGuiKey key;
};
constexpr KeyName kKeyNames[] = {
    {"up", ImGuiKey_UpArrow},  {"down", ImGuiKey_DownArrow}, {"left", ImGuiKey_LeftArrow},
    {"right", ImGuiKey_RightArrow}, {"enter", ImGuiKey_Enter}, {"space", ImGuiKey_Space},
    {"esc", ImGuiKey_Escape},  {"tab", ImGuiKey_Tab},         {"f10", ImGuiKey_F10},
};

}  // namespace

bool parseKeys(const std::string& text, std::vector<ImGuiKey>& keys) {
  keys.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = text.substr(start, comma - start);
    start = comma + 1;
    if (item.empty()) continue;
    bool found = false;
    for (const KeyName& k : kKeyNames) {
      if (item == k.name) {
        keys.push_back(k.key);
        found = true;
        break;
      }
    }
    if (!found) {
      std::fprintf(stderr, "--keys: unknown key %s\n", item.c_str());
      return false;
    }
  }
  return true;
}

int framesNeeded(size_t keyCount) { return keyCount == 0 ? 14 : 16 + 6 * static_cast<int>(keyCount); }

KeyEvent keyEventForFrame(int frame, size_t keyCount) {
  if (frame < 8) return {};
  int k = (frame - 8) / 6;
  int r = (frame - 8) % 6;
  if (static_cast<size_t>(k) >= keyCount || r > 1) return {};
  return {k, r == 0};
}

namespace {

constexpr const char* kBuildStepNames[] = {"check", "extract", "ppu-lift", "compile", "stage"};

// A job the screen shows as running at this point; the frame never applies
// its outcome. A build the kit gate held back shows the kit prompt instead.
void stageJob(LauncherState& state, const std::string& kind, const GameEntry& game, float percent,
              const std::string& progressName) {
  startJob(state.runs, state.kit, state.places, kind, game);
  if (kind == "build" && state.kit.buildPending) return;
  JobSlot& job = *state.runs.jobSlot;
  {
    std::lock_guard<std::mutex> hold(job.lock);
    job.record.holdOutcome = true;
    job.record.progressPercent = boundedPercent(percent);
    job.record.progressName = progressName;
  }
  job.busy.exchange(1);
}

}  // namespace

void captureSetUp(LauncherState& state, const LaunchOptions& options) {
  const std::string& screen = options.screen;
  if (screen == "details") state.nav.page = PageDetails;
  else if (screen == "settings" || screen == "locations") state.nav.page = PageSettings;
  else if (screen == "files") state.nav.page = PageFiles;
  else if (screen == "about") state.nav.page = PageAbout;
  else if (screen == "sidebar") state.nav.sidebarPage = true;
  else if (screen == "kit-sheet") state.kitSheet = true;
  else if (screen == "add") {
    if (options.selectId.empty()) {
      for (size_t i = 0; i < state.library.games.size(); ++i) {
        if (state.library.games[i].state == GameState::ReadyToBuild) {
          state.nav.selectedIndex = static_cast<int>(i);
          break;
        }
      }
    }
  } else {
    state.nav.page = PageLibrary;
  }

  // The kit state comes before any staged job: a build staged while it still
  // read "unknown" would wait for the kit instead of showing its progress.
  state.kit.release = launcherRelease();
  state.kit.state = !options.kitState.empty() ? options.kitState : screen == "kit" ? "missing" : "ready";

  const auto& games = state.library.games;
  const bool selected = state.nav.selectedIndex >= 0 && static_cast<size_t>(state.nav.selectedIndex) < games.size();
  const float f = options.progress;
  if (selected && screen == "add") {
    openAddGame(state, games[static_cast<size_t>(state.nav.selectedIndex)]);
    preloadIdentify(state);
  }
  if (selected && screen == "add" && f >= 0.0f) {
    stageJob(state, "build", games[static_cast<size_t>(state.nav.selectedIndex)], f * 100.0f,
             kBuildStepNames[std::min(static_cast<int>(std::min(f, 1.0f) * 5.0f), 4)]);
  }
  if (selected && screen == "kit") {
    const GameEntry& game = games[static_cast<size_t>(state.nav.selectedIndex)];
    state.kit.buildPending = true;
    state.kit.pendingBuildId = game.id;
    if (f >= 0.0f) stageJob(state, "kit", game, f * 100.0f, f < 0.9f ? "download" : "install");
  }
  if (!options.replayFile.empty() && selected) {
    replayRecording(state, options.replayFile, games[static_cast<size_t>(state.nav.selectedIndex)], screen == "kit");
  }
  if (state.nav.page == PageDetails || state.nav.page == PageSettings) preloadSettings(state, state.nav.page == PageSettings);
}

bool liveJobRunning(const LauncherState& state) {
  // A staged job keeps its busy flag; its worker having finished ends the wait.
  return jobBusy(state.runs) && state.runs.jobSlot->done.load() == 0;
}

bool captureIgnoresEvent(uint32_t eventType) {
  switch (eventType) {
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_MOUSE_WHEEL:
    case SDL_EVENT_WINDOW_MOUSE_ENTER:
    case SDL_EVENT_WINDOW_MOUSE_LEAVE: return true;
    default: return false;
  }
}

void hideRealMouse() { ImGui::GetIO().AddMousePosEvent(-FLT_MAX, -FLT_MAX); }

void injectCaptureKeys(const CaptureRun& run, int frame) {
  KeyEvent e = keyEventForFrame(frame, run.keys.size());
  if (e.key >= 0) ImGui::GetIO().AddKeyEvent(run.keys[static_cast<size_t>(e.key)], e.down);
}

CaptureStep captureStep(LauncherState& state, const CaptureRun& run, int frame, uint64_t now, bool jobBusy) {
  CaptureStep step;
  step.more = frame + 1 < run.framesNeeded;
  if (state.runs.liveMode && !step.more) {
    if (state.liveStartTime == 0) state.liveStartTime = now;
    // A negative number of seconds waits no more than zero does.
    const uint64_t waitMs = static_cast<uint64_t>(std::max(state.liveSeconds, 0)) * 1000u;
    if (jobBusy && now - state.liveStartTime < waitMs) {
      step.sleep = true;
      step.more = true;
    } else {
      if (state.extraFramesStart < 0) state.extraFramesStart = frame + 1;
      step.more = frame < state.extraFramesStart + 29;
    }
  }
  return step;
}

std::string navLine(const LauncherState& state) {
  std::string screen = state.nav.sidebarPage ? "Navigation" : pageTitle(state.nav.page);
  std::string focus = focusedItemLabel(state);
  const auto& games = state.library.games;
  std::string selected = state.nav.selectedIndex >= 0 && static_cast<size_t>(state.nav.selectedIndex) < games.size()
                             ? games[static_cast<size_t>(state.nav.selectedIndex)].id
                             : "(none)";
  char line[64];
  std::snprintf(line, sizeof line, " sidebar_page=%d collapsed=%d focus=", state.nav.sidebarPage ? 1 : 0,
                state.nav.sidebarCollapsed ? 1 : 0);
  return "nav: screen=" + screen + line + focus + " selected=" + selected + "\n";
}

std::string liveReport(LauncherState& state) {
  JobSlot& job = *state.runs.jobSlot;
  std::lock_guard<std::mutex> hold(job.lock);
  char head[160];
  std::snprintf(head, sizeof head, "live: task=%s result=%d proc=%d lines=%zu\n",
                job.record.kind.empty() ? "(none)" : job.record.kind.c_str(), job.record.result,
                job.record.processStatus, job.lines.size());
  std::string text = head;
  size_t first = job.lines.size() > 8 ? job.lines.size() - 8 : 0;
  for (size_t i = first; i < job.lines.size(); ++i) text += "live: " + job.lines[i] + "\n";
  return text;
}

void endCaptureRuns(LauncherState& state) {
  beginClosing(state, ClosePlan::StopRuns);
  while (!closingStep(state, SDL_GetTicks())) {
    SDL_PumpEvents();
    // A second quit ends what is left at once.
    if (SDL_HasEvent(SDL_EVENT_QUIT)) {
      SDL_FlushEvent(SDL_EVENT_QUIT);
      state.closing.now = true;
    }
    SDL_Delay(10);
  }
  SDL_RemovePath(stopFilePath(state.places).c_str());
}

std::string captureStopFileName() {
  // Named by this thread, which no other running program shares.
  return ".build.stop-" + std::to_string(SDL_GetCurrentThreadID());
}

int writeCapture(LauncherState& state, const CaptureRun& run) {
  if (!run.keys.empty()) std::fputs(navLine(state).c_str(), stdout);
  if (state.runs.liveMode) {
    std::string live = liveReport(state);
    std::fwrite(live.data(), 1, live.size(), stdout);
  }
  SDL_Surface* frame = SDL_RenderReadPixels(state.renderer, nullptr);
  bool ok = frame && savePngSurface(frame, run.screenshotFile);
  if (ok) {
    std::printf("wrote %s (%dx%d)\n", run.screenshotFile.c_str(), frame->w, frame->h);
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "screenshot failed: %s\n", SDL_GetError());
  }
  if (frame) SDL_DestroySurface(frame);
  return ok ? 0 : kExitStartupFailure;
}
