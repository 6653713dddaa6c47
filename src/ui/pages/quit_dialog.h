// The question closing the window asks while a build, a kit download or a
// game runs: stop it and quit, let it finish in the background, or stay.
#pragma once

#include <string>

struct LauncherState;

struct QuitDialogTexts {
  std::string title;
  std::string sentence;
};
// By the kind of the running job: "build", "kit" or "play".
QuitDialogTexts quitDialogTexts(const std::string& jobKind);

inline constexpr const char* kQuitStopLabel = "Stop and quit";
inline constexpr const char* kQuitLetFinishLabel = "Let it finish in the background";
inline constexpr const char* kQuitStayLabel = "Keep the window open";

// Drawn last by the window frame while the question is asked.
void drawQuitDialog(LauncherState& state);
