// How long the interactive loop may wait for events before it draws again.
// A window that has not changed needs no frame; everything that changes by
// itself says how soon it needs the next one.
#pragma once

#include <limits>

inline constexpr double kNoFrameNeeded = std::numeric_limits<double>::infinity();
// Frames drawn after an input or window event: a popup needs a layout frame,
// navigation and hover settle over two or three.
inline constexpr int kSettleFrames = 3;
// Least time between frames while a game started from here runs and the
// launcher is in the background.
inline constexpr double kBackgroundFrameInterval = 0.25;

// What the loop knows when it decides. Times are seconds; the `...In` values
// count from the last frame drawn, kNoFrameNeeded when nothing asks.
struct LoopView {
  bool drawEveryFrame = false;
  // Shown, not minimised and not covered.
  bool visible = true;
  bool focused = true;
  bool gameRunning = false;
  // An input, window, display, theme or controller event since the last frame.
  bool inputArrived = false;
  // A worker woke the loop since the last frame.
  bool published = false;
  // Frames still owed to the last input (kSettleFrames after it).
  int settleFrames = 0;
  // Input the GUI has not taken yet: it takes about one key a frame.
  bool inputQueued = false;
  // A popup being laid out, a dimming fading in, a focus request being taken.
  bool layoutUnsettled = false;
  double sinceFrame = 0.0;
  // The message bubble, on the GUI clock as of the last frame.
  double guiTime = 0.0;
  double bubbleExpiry = 0.0;
  double keyRepeatIn = kNoFrameNeeded;
  double cursorBlinkIn = kNoFrameNeeded;
  double hoverDelayIn = kNoFrameNeeded;
  // The soonest a drawn control (a spinner, a hold countdown) asked for a frame.
  double drawnAskIn = kNoFrameNeeded;
};

// Milliseconds to wait for an event before drawing: 0 draws now, -1 waits
// until an event comes.
int loopWaitMs(const LoopView& view);

// Seconds until a key held `downFor` seconds repeats, with the GUI's repeat
// delay and rate.
double keyRepeatIn(double downFor, double delay, double rate);
// Seconds until an active text field's cursor blinks on or off, from the
// GUI's blink timer (on while the timer is at most 0, then 0.8 s on, 0.4 s off).
double cursorBlinkIn(double blinkTimer);
