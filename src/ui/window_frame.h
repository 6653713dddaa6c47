// The window frame: header with the main menu, the page between the bars,
// the status bar, the Back key and the message bubble; and the pages drawn
// in its body.
#pragma once

struct LauncherState;

// The whole window for one frame; frameStep calls it after the engine fold.
void drawFrame(LauncherState& state, float frameTime);

// Parts of the frame, each in its own file.
void drawStatusBar(LauncherState& state, float width, float height);
void drawMessageBubble(const LauncherState& state, float width, float height);
void drawAboutPage(const LauncherState& state);
