// The one application state, alive for the whole process: each subsystem's
// group, and what the window loop and the frame keep besides.
#pragma once

#include <SDL3/SDL.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/engine_runs.h"
#include "kit/build_kit.h"
#include "language/language_state.h"
#include "library/library_file.h"
#include "library/places.h"
#include "settings/settings_models.h"
#include "ui/kit/appearance.h"
#include "ui/kit/cover_loader.h"
#include "ui/kit/focus_request.h"
#include "ui/navigation_state.h"
#include "ui/pages/library_grid_rules.h"

struct ControllerTest {
  bool running = false;
  bool drawnLastFrame = false;
  bool releasePending = false;
  bool stoppedWithEscape = false;
  uint64_t holdStart = 0;
  std::map<SDL_JoystickID, SDL_Gamepad*> controllers;
};

// Keeps controller buttons from acting on the launcher while another window
// (a game started from it) has the input focus.
struct ControllerGate {
  bool windowFocused = true;
  // Controller keys held when the focus left, or pressed since: they stay
  // ignored until the player lets go of them.
  uint32_t heldKeys = 0;
};

// The add-game drawer's set-up; the engine fold fills its path fields from
// file dialogs and sends its queued overrides one after another.
struct AddGameSetup {
  bool drawerOpen = false;
  bool openRequested = false;
  // 0: game files (disc folder or ISO), 1: update folder, 2: build folder.
  std::array<std::array<char, 512>, 3> pathFields{};
  std::string rememberedDiscPath;
  std::string rememberedUpdatePath;
  std::string setupGameId;
  // (slot name, path) pairs waiting to be sent.
  std::deque<std::pair<std::string, std::string>> overrideQueue;
};

// An item the drawing kit submitted this frame, as registerItem saw it; the
// in-process UI tests find controls here.
struct SubmittedItem {
  ImGuiID id = 0;
  std::string label;
  ImVec2 min, max;
  bool disabled = false;
};

// Closing the window while engines run: the question it may ask and the way
// out chosen.
enum class ClosePlan {
  None,
  // End every run (a job by its stop file first), then quit.
  StopRuns,
  // The window goes; the job finishes and then the launcher quits.
  LetFinish,
};
struct Closing {
  bool asking = false;
  ClosePlan plan = ClosePlan::None;
  uint64_t sinceMs = 0;
  // Asked twice: everything is ended at once.
  bool now = false;
};

struct LauncherState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  Places places;
  Library library;
  // Counted up each time the library is read anew.
  uint64_t libraryRevision = 0;
  // Worked out from the whole library and kept until it (or what they
  // depend on) changes.
  LibraryCounts libraryCounts;
  LibraryGridFacts libraryGrid;
  Appearance appearance;
  Language language;
  Navigation nav;

  // Frames drawn since start, and whether a popup was open when the last one ended.
  int framesDrawn = 0;
  // Seconds after this frame that something drawn (a spinner) needs the next one.
  double frameAskIn = std::numeric_limits<double>::infinity();
  bool popupWasOpen = false;
  // GUI ids of this frame's navigation page entries.
  std::vector<ImGuiID> sidebarEntryIds;

  // The capture flags besides the engine's own (EngineRuns::captureMode, liveMode).
  int liveSeconds = 0;
  float scrollOffset = -1.0f;
  uint64_t liveStartTime = 0;
  int64_t extraFramesStart = -1;

  ControllerTest controllerTest;
  ControllerGate controllerGate;

  EngineRuns runs;
  // The cover worker holds it too.
  std::shared_ptr<CoverMailbox> coverMailbox = std::make_shared<CoverMailbox>();

  SettingsModel settings;
  OnlineModel online;
  OnlineFields onlineFields;

  KitState kit;
  // The Settings page's cover art switch: remembered while the launcher runs.
  bool coverArtFetch = false;

  AddGameSetup addGame;

  // Labels of the items drawn this frame, by GUI id; the navigation line and
  // the tests read them.
  std::map<ImGuiID, std::string> itemLabels;
  FocusRequest focus;
  std::vector<SubmittedItem> submittedItems;

  // The hidden capture screen that shows the drawing kit and the cover art.
  bool kitSheet = false;

  Closing closing;
};
