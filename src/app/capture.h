// Capture mode: one screen rendered into a PNG file, with scripted keys.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

struct GameEntry;
struct LauncherState;
struct LaunchOptions;

struct CaptureRun {
  std::string screenshotFile;
  std::vector<ImGuiKey> keys;
  int framesNeeded = 14;
};

// Prints the message and returns false for a name outside the key table.
bool parseKeys(const std::string& text, std::vector<ImGuiKey>& keys);

int framesNeeded(size_t keyCount);

// The key event, if any, that frame `frame` sends: key index and down flag.
struct KeyEvent {
  int key = -1;
  bool down = false;
};
KeyEvent keyEventForFrame(int frame, size_t keyCount);

// Page, kit state and the other staged parts of the chosen screen.
void captureSetUp(LauncherState& state, const LaunchOptions& options);

// Stages a recorded engine output as the job the screen shows; the frame never
// applies its outcome.
void replayRecording(LauncherState& state, const std::string& path, const GameEntry& game, bool kitScreen);

// Fetches the settings on the main thread and hands them over as a finished
// "s|load" request; on the Settings page also applies them and the online ones.
void preloadSettings(LauncherState& state, bool settingsPage);
// Asks the engine, on the main thread, what the drawer's game and update paths hold.
void preloadIdentify(LauncherState& state);

// Whether the live wait still waits for the job: busy, and its worker not done.
bool liveJobRunning(const LauncherState& state);

void injectCaptureKeys(const CaptureRun& run, int frame);

// A capture draws the same pixels with a display or without one: it renders
// in software and never sees the real mouse, neither its events nor where it
// rests (which the GUI's platform layer reads on each new frame).
inline constexpr const char* kCaptureRenderer = "software";
bool captureIgnoresEvent(uint32_t eventType);
void hideRealMouse();

// After rendering pass `frame`: whether to draw more frames, and whether to
// sleep first (the live wait).
struct CaptureStep {
  bool more = false;
  bool sleep = false;
};
CaptureStep captureStep(LauncherState& state, const CaptureRun& run, int frame, uint64_t now, bool jobBusy);

std::string navLine(const LauncherState& state);

// The job's kind, verdict and last eight lines, printed after a live capture.
std::string liveReport(LauncherState& state);

// After the capture (or a quit): a live job is stopped by its stop file and
// ended when it has not stopped in time; the capture's own stop file goes.
void endCaptureRuns(LauncherState& state);

// The stop file a capture gives its live job: its own, beside the library.
std::string captureStopFileName();

// Reads the frame back and writes the PNG; returns the exit code.
int writeCapture(LauncherState& state, const CaptureRun& run);
