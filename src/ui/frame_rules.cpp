/*
 * Turns plain values into the texts, flags and positions of the window frame, and draws nothing.
 * The functions keep no state between calls. For the status bar the caller builds the texts,
 * measures them, and passes the widths to the layout, which answers where each goes and whether it
 * fits.
 */
#include "ui/frame_rules.h"

#include <algorithm>
#include <cstdio>

#include "engine/job_slot.h"
#include "language/texts.h"
#include "ui/launcher_state.h"

const char* pageTitle(Page page) {
  switch (page) {
    case PageLibrary: return "Library";
    case PageDetails: return "Game Details";
    case PageSettings: return "Settings";
    case PageFiles: return "Game Files";
    case PageAbout: return "About";
    default: return "";
  }
}

// The navigation page replaces the title and forces a back button, even over the library, where it
// also hides the add button.
HeaderView headerView(Page page, bool sidebarPage, bool narrow) {
  HeaderView v;
  v.backButton = page != PageLibrary || sidebarPage;
  v.addButton = page == PageLibrary && !sidebarPage;
  v.addLabel = narrow ? "Add files##addfiles" : "Add game files##addfiles";
  v.menuIcon = !narrow;
  v.title = sidebarPage                           ? "Navigation"
            : page == PageLibrary && !narrow ? kProductName
                                                  : pageTitle(page);
  return v;
}

std::string buildCountText(const LibraryCounts& counts) {
  char text[96];
  std::snprintf(text, sizeof text, "%d of %d builds available", counts.built, counts.games);
  return text;
}

// A job that is neither a kit download nor a build is shown as a game being played. The percentage
// is cut, not rounded, so 99.9 reads 99%, and the step counts from zero, so 2 reads "step 3 of 5".
std::string queueText(const BuildJobView& job, const JobProgress& progress) {
  if (!job.busy) return "Build queue: empty";
  const std::string dot = " \xC2\xB7 ";
  const std::string percent = std::to_string(static_cast<int>(progress.percent)) + "%";
  if (job.kind == "kit") return "Downloading the build kit" + dot + percent;
  if (job.kind == "build") {
    const std::string& name = job.currentGame.empty() ? job.gameId : job.currentGame;
    return "Building " + name + dot + "step " + std::to_string(progressStep(progress.name) + 1) + " of 5" + dot +
           percent;
  }
  return "Playing " + job.gameId;
}

// At scale 1 with width 1000, left 200, queue 300 and hint 400, the queue starts at 680 and fits.
// The centred hint runs from 300 to 700; it clears the left text but not the queue's 640 limit, so
// it is hidden.
StatusBarLayout statusBarLayout(float width, float s, float leftWidth, float queueWidth, float hintWidth) {
  StatusBarLayout l;
  l.queueX = width - 20.0f * s - queueWidth;
  l.queueShown = width - 40.0f * s - leftWidth >= queueWidth + 20.0f * s;
  l.hintX = (width - hintWidth) / 2.0f;
  const float leftEnd = 20.0f * s + leftWidth;
  l.hintShown = l.hintX > leftEnd + 40.0f * s && l.hintX + hintWidth < l.queueX - 40.0f * s;
  return l;
}

// With 0.15 seconds left the result is 0.15 / 0.3 = 0.5.
float bubbleAlpha(double expiry, double now) {
  return static_cast<float>(std::min((expiry - now) / kBubbleFadeSeconds, 1.0));
}

std::string storageText(const Catalogue& catalogue, const std::string& libraryPath, const std::string& baseFolder,
                        const std::string& storageFolder) {
  // The folder keeps its trailing separator, "/data/" for "/data/library.json", so storageFolder
  // must end in one as well to compare equal.
  const size_t cut = libraryPath.find_last_of("/\\");
  if (cut == std::string::npos) return tr(catalogue, "In the folder the launcher was started from.");
  const std::string folder = libraryPath.substr(0, cut + 1);
  if (folder != storageFolder || storageFolder == baseFolder) {
    // TRANSLATORS: {folder} is a folder's full path.
    return fillText(tr(catalogue, "In {folder}."), {{"folder", folder}});
  }
  // TRANSLATORS: {folder} and {launcher_folder} are folders' full paths.
  return fillText(tr(catalogue, "In {folder}, because the launcher's own folder {launcher_folder} cannot be written to."),
                  {{"folder", folder}, {"launcher_folder", baseFolder}});
}
