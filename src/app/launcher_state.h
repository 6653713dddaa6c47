// The one application state, alive for the whole process.
#pragma once

#include <SDL3/SDL.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/library_file.h"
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

  int page = PageLibrary;
  bool sidebarPage = false;
  bool sidebarCollapsed = false;
  int selectedIndex = 0;
  bool firstFrame = true;

  bool captureMode = false;
  bool liveMode = false;
  int liveSeconds = 0;
  float scrollOffset = -1.0f;
  uint64_t liveStartTime = 0;
  int64_t extraFramesStart = -1;

  ControllerTest controllerTest;

  // Labels of the items drawn this frame, by GUI id; the navigation line and
  // the tests read them.
  std::unordered_map<ImGuiID, std::string> itemLabels;
  std::vector<SubmittedItem> submittedItems;

  // The hidden capture screen that shows the drawing kit and the cover art.
  bool kitSheet = false;
};
