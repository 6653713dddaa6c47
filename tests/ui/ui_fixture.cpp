/*
 * Runs launcher drawing in a Dear ImGui context with no window or renderer, and answers questions
 * about what was drawn. A frame goes through NewFrame, drawing and Render; then texture requests
 * are settled and item ids checked, both of which need the finished frame. Item lookups read the
 * records in the launcher state, while colour lookups read the library's draw lists. Both describe
 * the latest frame, so their results have to be used before the next one.
 */
#include "ui/ui_fixture.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "ui/frame.h"
#include "ui/kit/navigation.h"
#include "ui/kit/theme.h"

namespace {

// Shared by runFrame and lastDrawList, which finds the window again by this name.
constexpr const char* kWindowName = "##test";

// A missing font ends the whole test program, as text measurements would mean nothing without it.
ImFont* addFont(const char* name) {
  std::string path = std::string(KV_TEST_FONTS) + "/" + name;
  ImFont* font = ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), 18.0f);
  if (!font) {
    std::fprintf(stderr, "ui_fixture: cannot load %s\n", path.c_str());
    std::abort();
  }
  return font;
}

// Conflicts are remembered by their text, so one that lasts for many frames fails the test once. A
// changed item count makes a new text and is reported again.
void checkIds(UiHarness& ui) {
  if (ui.conflictsAllowed) return;
  for (const std::string& conflict : idConflicts(ui.state)) {
    auto& seen = ui.reportedConflicts;
    if (std::find(seen.begin(), seen.end(), conflict) != seen.end()) continue;
    seen.push_back(conflict);
    ADD_FAILURE() << "GUI id conflict: " << conflict;
  }
}

}  // namespace

std::vector<std::string> idConflicts(const LauncherState& state) {
  std::vector<std::string> found;
  std::map<ImGuiID, const SubmittedItem*> first;
  for (const SubmittedItem& item : state.submittedItems) {
    // The map keeps the first item with an id, so three items sharing one id give two messages,
    // both naming the first.
    auto [at, added] = first.emplace(item.id, &item);
    if (!added) found.push_back("\"" + item.label + "\" has the id of \"" + at->second->label + "\"");
  }
  // Dear ImGui only counts the items that share the hovered item's id.
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  // The id is the one hovered a frame earlier, so the pointer has to rest on the twins for a
  // second frame before they are counted. Id 0 means nothing was hovered.
  if (g.HoveredIdPreviousFrame != 0 && g.HoveredIdPreviousFrameItemCount > 1) {
    found.push_back(std::to_string(g.HoveredIdPreviousFrameItemCount) + " items share the hovered item's id");
  }
  return found;
}

void settleTextures() {
  for (ImTextureData* tex : ImGui::GetPlatformIO().Textures) {
    if (tex->Status == ImTextureStatus_WantCreate) {
      // The 1 is added because 0 is the library's invalid texture id, which a first UniqueID of 0
      // would otherwise produce.
      tex->SetTexID(static_cast<ImTextureID>(tex->UniqueID + 1));
      tex->SetStatus(ImTextureStatus_OK);
    } else if (tex->Status == ImTextureStatus_WantUpdates) {
      // A texture to be destroyed has to be unused for at least one frame first, since the current
      // draw data may still refer to it.
      tex->SetStatus(ImTextureStatus_OK);
    } else if (tex->Status == ImTextureStatus_WantDestroy && tex->UnusedFrames > 0) {
      tex->SetTexID(ImTextureID_Invalid);
      tex->SetStatus(ImTextureStatus_Destroyed);
    }
  }
}

UiHarness::UiHarness() {
  IMGUI_CHECKVERSION();
  context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Without settings and log files, no window state passes from one test to the next.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // This lets the library draw glyphs at sizes other than the 18 px given at loading, which the
  // scale tests depend on.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
  // The built program turns it off; here a conflict must show.
  io.ConfigDebugHighlightIdConflicts = true;
  state.appearance.fonts[FontRegular] = addFont("AdwaitaSans-Regular.ttf");
  state.appearance.fonts[FontSemiBold] = addFont("AdwaitaSans-SemiBold.ttf");
  state.appearance.fonts[FontBold] = state.appearance.fonts[FontBoldAgain] = addFont("AdwaitaSans-Bold.ttf");
  state.appearance.fonts[FontMono] = addFont("AdwaitaMono-Regular.ttf");
  state.appearance.fonts[FontDisplay] = addFont("RussoOne-Regular.ttf");
  state.appearance.paletteBase = state.appearance.paletteCurrent = &kDarkPalette;
  state.appearance.displayScale = 1.0f;
  state.appearance.interfaceSize = "normal";
  // Zero matches no real scale, so the first frame's refreshScale applies the theme.
  state.appearance.uiScale = 0.0f;
}

UiHarness::~UiHarness() { ImGui::DestroyContext(context); }

void runFrame(UiHarness& ui, const DrawFn& draw) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ui.displaySize;
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  clearItems(ui.state);
  ui.state.runs.guiClock = ImGui::GetTime();
  // What frameStep does before any drawing, so a page drawn alone reads the slot as it is now.
  refreshFrameJob(ui.state.runs);
  // The scale is refreshed before Begin so that the window is laid out with the new style in this
  // same frame.
  refreshScale(ui.state);
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(ui.displaySize);
  ImGui::Begin(kWindowName, nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  // An empty function is allowed: the frame then only refreshes state and style.
  if (draw) draw(ui.state);
  ImGui::End();
  ImGui::Render();
  settleTextures();
  checkIds(ui);
}

GameEntry testGame(const std::string& id, GameState state) {
  GameEntry g;
  g.id = id;
  g.title = "Brakkus: " + id;
  g.state = state;
  return g;
}

void runLauncherFrame(UiHarness& ui) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ui.displaySize;
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  frameStep(ui.state, io.DeltaTime);
  ImGui::Render();
  settleTextures();
  checkIds(ui);
}

void pressKey(UiHarness& ui, ImGuiKey key) {
  ImGui::GetIO().AddKeyEvent(key, true);
  runLauncherFrame(ui);
  ImGui::GetIO().AddKeyEvent(key, false);
  runLauncherFrame(ui);
}

void setMouse(ImVec2 position, bool down) {
  ImGuiIO& io = ImGui::GetIO();
  // The position is queued before the button, so a press counts at the new place.
  io.AddMousePosEvent(position.x, position.y);
  io.AddMouseButtonEvent(ImGuiMouseButton_Left, down);
}

void clickAt(UiHarness& ui, ImVec2 position, const DrawFn& draw) {
  setMouse(position, false);
  runFrame(ui, draw);
  setMouse(position, true);
  runFrame(ui, draw);
  setMouse(position, false);
  runFrame(ui, draw);
}

// The pointer leads into the state's item list, which the next frame clears and refills.
const SubmittedItem* findItem(const LauncherState& state, const std::string& label) {
  const SubmittedItem* found = nullptr;
  for (const SubmittedItem& item : state.submittedItems) {
    if (item.label == label) found = &item;
  }
  return found;
}

// Needs an earlier runFrame, because runLauncherFrame does not open this window; after a launcher
// frame, use frameVerticesOfColour.
const ImDrawList& lastDrawList() { return *ImGui::FindWindowByName(kWindowName)->DrawList; }

std::vector<ImDrawVert> verticesOfColour(ImU32 colour) {
  std::vector<ImDrawVert> found;
  for (const ImDrawVert& v : lastDrawList().VtxBuffer) {
    if (v.col == colour) found.push_back(v);
  }
  return found;
}

int firstDrawnOfColour(ImU32 colour) {
  const ImDrawList& list = lastDrawList();
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
      // Indices are relative to their command's VtxOffset, so it has to be added to reach the
      // right vertex.
      if (list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(i)])].col == colour) {
        // The result is a place in the index buffer, so of two colours the one with the smaller
        // number is drawn first, underneath.
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

std::vector<ImDrawVert> frameVerticesOfColour(ImU32 colour) {
  std::vector<ImDrawVert> found;
  for (const ImDrawList* list : ImGui::GetDrawData()->CmdLists) {
    for (const ImDrawVert& v : list->VtxBuffer) {
      if (v.col == colour) found.push_back(v);
    }
  }
  return found;
}

// With no vertices the bounds keep their inverted start values and empty() is true; one vertex
// gives a box of zero size that is not empty.
Bounds boundsOf(const std::vector<ImDrawVert>& vertices) {
  Bounds b;
  for (const ImDrawVert& v : vertices) {
    b.min = ImVec2(std::min(b.min.x, v.pos.x), std::min(b.min.y, v.pos.y));
    b.max = ImVec2(std::max(b.max.x, v.pos.x), std::max(b.max.y, v.pos.y));
  }
  return b;
}
