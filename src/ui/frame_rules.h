// What the window frame shows, decided from the state without drawing: the
// header's buttons and title, the status bar's texts and which of them fit,
// and the message bubble's fade.
#pragma once

#include <string>
#include <vector>

#include "engine/engine_runs.h"
#include "language/catalogue.h"
#include "library/game_status.h"
#include "library/library_file.h"
#include "ui/kit/icons.h"
#include "ui/navigation_state.h"

inline constexpr const char* kProductName = "Korvane";
inline constexpr const char* kKeyHint =
    "Enter / A: choose     Esc / B: back     arrows / D-pad: move     F10 / Start: menu";

// "Library", "Game Details", "Settings", "Game Files", "About"; empty otherwise.
const char* pageTitle(Page page);

// The pages the main menu and the navigation page offer.
struct NavigationEntry {
  const char* label;
  Icon icon;
  Page page;
};
inline constexpr NavigationEntry kNavigationEntries[] = {
    {"Library", IconLibrary, PageLibrary},
    {"Files", IconFolder, PageFiles},
    {"Settings", IconSettings, PageSettings},
    {"About", IconInfo, PageAbout},
};

struct HeaderView {
  bool backButton = false;
  bool addButton = false;
  std::string addLabel;
  bool menuIcon = true;
  std::string title;
};
HeaderView headerView(Page page, bool sidebarPage, bool narrow);

// "%d of %d builds available": built or port_updated games of all games.
std::string buildCountText(const LibraryCounts& counts);
// The queue text, or "Build queue: empty" while no job runs.
std::string queueText(const BuildJobView& job, const JobProgress& progress);

// Where the status bar's texts go in a bar `width` wide; text widths and the
// scale in pixels.
struct StatusBarLayout {
  bool queueShown = false;
  float queueX = 0.0f;
  bool hintShown = false;
  float hintX = 0.0f;
};
StatusBarLayout statusBarLayout(float width, float scale, float leftWidth, float queueWidth, float hintWidth);

// The message bubble fades out over its last moments.
inline constexpr double kBubbleFadeSeconds = 0.3;
// 1 until the last kBubbleFadeSeconds before `expiry`, then down to 0.
float bubbleAlpha(double expiry, double now);

// The About page's line on where the library file, and with it the default
// folders the engine fills, is kept; it says so when the launcher's own folder
// could not be written and the user's own folder took its place.
std::string storageText(const Catalogue& catalogue, const std::string& libraryPath, const std::string& baseFolder,
                        const std::string& storageFolder);
