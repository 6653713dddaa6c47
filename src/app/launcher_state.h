// The one application state, alive for the whole process.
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

#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "engine/engine_slots.h"
#include "engine/identify.h"
#include "engine/job_slot.h"
#include "engine/job_view.h"
#include "engine/process_runner.h"
#include "kit/build_kit.h"
#include "library/library_file.h"
#include "ui/cover_loader.h"
#include "ui/focus_request.h"
#include "ui/library_order.h"
#include "ui/palette.h"

enum Page { PageLibrary = 0, PageDetails = 1, PageSettings = 2, PageFiles = 3, PageAbout = 4 };

enum FontSlot { FontRegular = 0, FontSemiBold = 1, FontBold = 2, FontBoldAgain = 3, FontMono = 4, FontDisplay = 5 };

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

struct LauncherState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  std::string baseFolder;
  // Where the library, kit and default output folders live: `baseFolder`
  // unless that is read-only. Ends in the separator.
  std::string storageFolder;
  std::string libraryPath;
  std::string fontsFolder;
  std::string gamesFolder;
  std::vector<std::string> engineCommand;
  std::string dataFolder;
  std::string sharedFolder;
  std::string kitRoot;
  std::string kitUrl;
  std::string releaseApiUrl;
  std::string symbolsUrl;
  bool kitAllowLocal = false;

  Library library;

  std::string themeSetting = "system";
  const Palette* paletteBase = &kLightPalette;
  const Palette* paletteCurrent = &kLightPalette;
  std::string interfaceSize = "normal";
  float uiScale = 0.0f;
  float displayScale = 1.0f;
  std::array<ImFont*, 6> fonts{};
  // The bytes of the five font files and of the fallback merged into each;
  // the font atlas reads them for as long as it lives.
  std::array<std::vector<unsigned char>, 5> fontFiles;
  std::vector<unsigned char> fallbackFont;

  int page = PageLibrary;
  // The page the body showed in the last frame; a new one starts at its top.
  int bodyPage = PageLibrary;
  bool sidebarPage = false;
  bool sidebarCollapsed = false;
  int selectedIndex = 0;
  bool firstFrame = true;
  // Library filter: 0 All, 1 Files ready, 2 Needs setup.
  int libraryFilter = 0;
  TypeToFind libraryFind;
  // Frames drawn since start, and whether a popup was open when the last one ended.
  int framesDrawn = 0;
  // Seconds after this frame that something drawn (a spinner) needs the next one.
  double frameAskIn = std::numeric_limits<double>::infinity();
  bool popupWasOpen = false;
  // GUI ids of this frame's navigation page entries.
  std::vector<ImGuiID> sidebarEntryIds;

  bool captureMode = false;
  bool liveMode = false;
  int liveSeconds = 0;
  float scrollOffset = -1.0f;
  uint64_t liveStartTime = 0;
  int64_t extraFramesStart = -1;

  ControllerTest controllerTest;
  ControllerGate controllerGate;

  // Engine runs. Workers hold these records too, so they outlive the window.
  std::shared_ptr<ProcessGate> processGate = std::make_shared<ProcessGate>();
  std::shared_ptr<JobSlot> jobSlot = std::make_shared<JobSlot>();
  std::shared_ptr<RequestSlot> requestSlot = std::make_shared<RequestSlot>();
  std::shared_ptr<CheckSlot> checkSlot = std::make_shared<CheckSlot>();
  std::shared_ptr<DialogMailbox> dialogMailbox = std::make_shared<DialogMailbox>();
  // The add-game drawer's "identify" runs, apart from the requests.
  std::shared_ptr<RunSlot> identifySlot = std::make_shared<RunSlot>();
  IdentifyBook identify;
  // The cover worker holds it too.
  std::shared_ptr<CoverMailbox> coverMailbox = std::make_shared<CoverMailbox>();
  // Main thread only: the request now running and the last one that failed.
  std::string currentRequestKey;
  std::string failedRequestKey;
  std::string failedRequestMessage;
  // When the running request and check started (SDL ticks), and how long a
  // short run goes on before it offers a Stop.
  uint64_t requestStartedMs = 0;
  uint64_t checkStartedMs = 0;
  uint64_t stuckRunMs = kStuckRunMs;
  CheckResults checkResults;
  Toast toast;
  // The frame's copy of the job, brought up to date once a frame.
  JobView frameJob;

  SettingsModel settings;
  OnlineModel online;
  OnlineFields onlineFields;

  KitState kit;
  // Set by a release check that found a newer release.
  std::string releasePageUrl;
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
};
