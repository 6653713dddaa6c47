// What the launcher's frames leave behind for the resting loop: real frames
// of the whole window, then the loop's view of them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/capture.h"
#include "app/resting_loop.h"
#include "engine/engine_runs.h"
#include "ui/kit/navigation.h"
#include "ui/ui_fixture.h"

namespace {

int waitAfter(UiHarness& ui) { return loopWaitMs(loopView(ui.state, LoopRest{}, 0)); }

// A build that ended with a long log, as the engine printed it.
std::string finishedBuild() {
  const std::string path = (std::filesystem::temp_directory_path() / "kv-resting-build.txt").string();
  std::ofstream out(path, std::ios::binary);
  out << "LOG path=/tmp/kv/logs/ember-build.log\nGAME id=ember\n";
  for (int i = 0; i < 40; ++i) out << "compile: unit " << i << " of 40\n";
  out << "RESULT ok=1 game=ember\n";
  return path;
}

// Jade's build waits for the build kit, whose dialog is open; `downloading`: at 40 percent of it.
void openKitDialog(UiHarness& ui, bool downloading) {
  ui.state.kit.state = "missing";
  ui.state.kit.buildPending = true;
  ui.state.kit.pendingBuildId = "jade";
  if (downloading) {
    resetJobSlot(*ui.state.runs.jobSlot, "kit", "jade", "Jade");
    ui.state.runs.jobSlot->record.progressPercent = 40.0f;
    ui.state.runs.jobSlot->busy.exchange(1);
  }
  runLauncherFrame(ui);
}

TEST(RestingLoop, AWindowThatStopsChangingWaitsAndOneThatMovesDoesNot) {
  struct Case {
    const char* what;
    std::function<void(UiHarness&)> act;
    // Wait after the acting frame, and after half a second more of frames with no input.
    int waitMs, settledMs;
  };
  const Case cases[] = {
      {"the Library page", [](UiHarness&) {}, -1, -1},
      {"the main menu opening needs its layout frame",
       [](UiHarness& ui) {
         ImGui::GetIO().AddKeyEvent(ImGuiKey_F10, true);
         runLauncherFrame(ui);
         ImGui::GetIO().AddKeyEvent(ImGuiKey_F10, false);
       },
       0, -1},
      {"a page change moves the focus over the next frames",
       [](UiHarness& ui) {
         goToPage(ui.state, PageAbout);
         runLauncherFrame(ui);
       },
       0, -1},
      {"a game being built keeps its spinner turning",
       [](UiHarness& ui) {
         ui.state.library.games[0].state = GameState::Building;
         runLauncherFrame(ui);
       },
       34, 34},
      {"a message bubble at full strength rests until its fade",
       [](UiHarness& ui) {
         showToast(ui.state.runs, "Ember is built");
         runLauncherFrame(ui);
       },
       3684, 3184},
      {"a message bubble draws while it fades, then rests",
       [](UiHarness& ui) {
         showToast(ui.state.runs, "Ember is built");
         ui.state.runs.toast.expiry = ImGui::GetTime() + 0.2;
         runLauncherFrame(ui);
       },
       0, -1},
      {"the build kit dialog, left open", [](UiHarness& ui) { openKitDialog(ui, false); }, 0, -1},
      {"the build kit dialog during its download", [](UiHarness& ui) { openKitDialog(ui, true); }, 0, -1},
      // The page's new contents set its scroll range and scrollbar in the next frame. Its log,
      // below the window's bottom, is a child window that stays hidden while out of sight.
      {"a finished build's Details page, its log out of sight",
       [](UiHarness& ui) {
         ui.displaySize.y = 360.0f;
         ui.state.nav.page = PageDetails;
         replayRecording(ui.state, finishedBuild(), ui.state.library.games[0], false);
         runLauncherFrame(ui);
       },
       0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiHarness ui;
    ui.state.runs.captureMode = true;
    ui.state.kit.state = "ready";
    ui.state.places.libraryPath = (std::filesystem::temp_directory_path() / "kv-resting-library.json").string();
    ui.state.library.games = {testGame("ember", GameState::Built), testGame("jade", GameState::ReadyToBuild)};
    for (int i = 0; i < 10; ++i) runLauncherFrame(ui);
    c.act(ui);
    EXPECT_EQ(waitAfter(ui), c.waitMs);
    for (int i = 0; i < 30; ++i) runLauncherFrame(ui);
    EXPECT_EQ(waitAfter(ui), c.settledMs);
  }
}

// The GUI takes about one key a frame; the loop keeps drawing until it has taken them all.
TEST(RestingLoop, ABurstOfTypingIsAllOnScreenBeforeTheLoopRests) {
  UiHarness ui;
  std::array<char, 64> field{};
  const DrawFn draw = [&field](LauncherState&) {
    if (ImGui::GetFrameCount() < 3) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##typed", field.data(), field.size());
  };
  for (int i = 0; i < 3; ++i) runFrame(ui, draw);
  // No page change is under way here to hold frames for itself.
  ui.state.focus.state = FocusState::None;
  // As the platform backend hands on each key of the burst, all in one poll.
  const std::string typed = "north 0500 crown";
  LoopRest rest;
  ImGuiIO& io = ImGui::GetIO();
  for (char c : typed) {
    const ImGuiKey key = c == ' '   ? ImGuiKey_Space
                         : c <= '9' ? static_cast<ImGuiKey>(ImGuiKey_0 + (c - '0'))
                                    : static_cast<ImGuiKey>(ImGuiKey_A + (c - 'a'));
    for (bool down : {true, false}) {
      io.AddKeyEvent(key, down);
      if (down) io.AddInputCharacter(static_cast<unsigned>(c));
      SDL_Event event{};
      event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
      noteEvent(rest, event, true);
    }
  }
  int frames = 0;
  while (loopWaitMs(loopView(ui.state, rest, 0)) == 0 && frames < 100) {
    runFrame(ui, draw);
    noteFramePresented(rest, 0);
    ++frames;
  }
  EXPECT_EQ(std::string(field.data()), typed) << "after " << frames << " frames";
  EXPECT_GT(frames, static_cast<int>(typed.size())) << "the burst took fewer frames than keys";
}

TEST(RestingLoop, AnEventAsksForFramesUnlessItIsAControllerOfAGameInTheForeground) {
  struct Case {
    const char* what;
    Uint32 type;
    bool focused;
    bool input, published;
  };
  const Case cases[] = {
      {"a key", SDL_EVENT_KEY_DOWN, true, true, false},
      {"a key while another window has the focus", SDL_EVENT_KEY_DOWN, false, true, false},
      {"the window uncovered", SDL_EVENT_WINDOW_EXPOSED, false, true, false},
      {"a controller button", SDL_EVENT_GAMEPAD_BUTTON_DOWN, true, true, false},
      {"a controller's stick while a game has the focus", SDL_EVENT_GAMEPAD_AXIS_MOTION, false, false, false},
      {"a joystick button while a game has the focus", SDL_EVENT_JOYSTICK_BUTTON_DOWN, false, false, false},
      {"a worker's wake", SDL_EVENT_USER, false, false, true},
  };
  for (const Case& c : cases) {
    LoopRest rest;
    SDL_Event event{};
    event.type = c.type;
    noteEvent(rest, event, c.focused);
    EXPECT_EQ(rest.inputArrived, c.input) << c.what;
    EXPECT_EQ(rest.settleFrames, c.input ? kSettleFrames : 0) << c.what;
    EXPECT_EQ(rest.published, c.published) << c.what;
  }
}

}  // namespace
