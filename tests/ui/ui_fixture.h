// In-process UI frames: a real Dear ImGui context with the launcher's five
// fonts, a fixed display size and frame time, and no window or renderer.
// After a frame the tests ask what it submitted.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/launcher_state.h"

struct UiHarness {
  LauncherState state;
  ImGuiContext* context = nullptr;
  ImVec2 displaySize{1280.0f, 720.0f};
  // Id conflicts already reported, so that each fails the test once; a test
  // of what a conflict does turns the check off.
  std::vector<std::string> reportedConflicts;
  bool conflictsAllowed = false;

  // Dark palette, display scale 1, interface size "normal".
  UiHarness();
  ~UiHarness();
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;
};

using DrawFn = std::function<void(LauncherState&)>;

// Stands in for a renderer: every texture request is honoured at once.
void settleTextures();

// One frame, drawn as the window frame draws: the item records cleared, the
// scale refreshed, then `draw` inside a full-size window at (0, 0).
void runFrame(UiHarness& ui, const DrawFn& draw);

// A game record with an id, a title made from it and a state.
GameEntry testGame(const std::string& id, GameState state);

// One frame of the whole launcher window, as the frame loop draws it.
void runLauncherFrame(UiHarness& ui);
// Key down in one launcher frame, up in the next.
void pressKey(UiHarness& ui, ImGuiKey key);

// Mouse input for the next frame.
void setMouse(ImVec2 position, bool down);
// Hover, press and release at `position` over three frames of `draw`.
void clickAt(UiHarness& ui, ImVec2 position, const DrawFn& draw);

// Items of the last frame that share their GUI id with an earlier one (a
// second one can be neither clicked nor reached), and Dear ImGui's own count
// of twins of the hovered item; empty when every id is unique. Every frame
// the harness runs fails the test when this is not empty.
std::vector<std::string> idConflicts(const LauncherState& state);

// What the last frame submitted: the last item registered with this label
// (the text before "##"), or null.
const SubmittedItem* findItem(const LauncherState& state, const std::string& label);

// The draw list of the last frame's window, valid until the next frame.
const ImDrawList& lastDrawList();

// Vertices the last frame drew in this exact colour, in drawing order.
std::vector<ImDrawVert> verticesOfColour(ImU32 colour);
// Position in drawing order (the index buffer, which the draw-list splitter
// reorders) of the first triangle corner in this colour, or -1.
int firstDrawnOfColour(ImU32 colour);

// Vertices in this exact colour in everything the last frame drew, every
// window and layer included.
std::vector<ImDrawVert> frameVerticesOfColour(ImU32 colour);

struct Bounds {
  ImVec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
  bool empty() const { return min.x > max.x; }
};
Bounds boundsOf(const std::vector<ImDrawVert>& vertices);
