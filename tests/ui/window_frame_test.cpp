// The window frame drawn in-process: header buttons, status bar texts, the
// focus after page changes and the Back key.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>

#include "engine/engine_runs.h"
#include "engine/job_view.h"
#include "ui/kit/font_roles.h"
#include "ui/frame_rules.h"
#include "ui/kit/kit.h"
#include "ui/kit/navigation.h"
#include "ui/ui_fixture.h"
#include "ui/window_frame.h"

namespace {

// One game that can be played, one that can be built and one that can be neither. "ember" comes
// first, and the focus tests expect to land on its tile.
void threeGames(LauncherState& state) {
  state.library.games = {testGame("ember", GameState::Built), testGame("flint", GameState::ReadyToBuild),
                         testGame("garnet", GameState::WrongVersion)};
  state.kit.state = "ready";
}

std::string focusedLabel(const LauncherState& state) {
  // The focused id is looked up among the labels recorded for items. Focus on something without a
  // record gives "(none)", which still reads well in a failure message.
  auto it = state.itemLabels.find(ImGui::GetCurrentContext()->NavId);
  return it == state.itemLabels.end() ? "(none)" : it->second;
}

// Vertices of a colour inside a horizontal band of the window, of the shapes
// that show there: the body's text below its clip (under the status bar) does not.
Bounds colourInBand(uint32_t rgba, float top, float bottom) {
  const ImU32 colour = paletteColour(rgba);
  std::vector<ImDrawVert> inside;
  for (const ImDrawList* list : ImGui::GetDrawData()->CmdLists) {
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      const ImVec4& clip = cmd.ClipRect;
      // Walking the indices command by command ties a vertex to the clip rectangle it is drawn
      // with; the vertex buffer alone does not hold that. A vertex shared by several triangles is
      // collected more than once, which does not change the bounds.
      for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
        const ImDrawIdx index = list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
        const ImDrawVert& v = list->VtxBuffer[static_cast<int>(cmd.VtxOffset + index)];
        // Only the vertical clip is tested. A shape that crosses the band without a corner inside
        // it is not counted.
        if (v.col == colour && v.pos.y >= top && v.pos.y <= bottom && v.pos.y >= clip.y && v.pos.y <= clip.w) {
          inside.push_back(v);
        }
      }
    }
  }
  return boundsOf(inside);
}

// Makes the state look as if a job were running, without starting an engine. The id is also passed
// as the last argument of the reset.
void stageJob(LauncherState& state, const std::string& kind, const std::string& id, const std::string& current,
              const std::string& step, float percent) {
  JobSlot& job = *state.runs.jobSlot;
  resetJobSlot(job, kind, id, id);
  {
    std::lock_guard<std::mutex> hold(job.lock);
    job.record.currentGame = current;
    job.record.progressName = step;
    job.record.progressPercent = percent;
    job.record.holdOutcome = true;
  }
  // The slot is marked busy last, once the record is complete, so it never reads as running with
  // half its fields set.
  job.busy.exchange(1);
}

TEST(WindowFrame, HeaderAt590And1280) {
  struct Case {
    float width;
    const char* add;
    const char* missing;
    bool menuIcon;
    bool collapsed;
  };
  // The narrow window collapses the sidebar, shortens the add label and drops the menu icon. The
  // label belonging to the other width is looked up too, to show that the two are never drawn
  // together.
  const Case cases[] = {{590, "Add files", "Add game files", false, true},
                        {1280, "Add game files", "Add files", true, false}};
  for (const Case& c : cases) {
    UiHarness ui;
    threeGames(ui.state);
    ui.displaySize = ImVec2(c.width, 720);
    runLauncherFrame(ui);
    const LauncherState& st = ui.state;
    EXPECT_EQ(st.nav.sidebarCollapsed, c.collapsed) << c.width;
    const SubmittedItem* add = findItem(st, c.add);
    const SubmittedItem* menu = findItem(st, "Menu");
    ASSERT_NE(add, nullptr) << c.width;
    ASSERT_NE(menu, nullptr) << c.width;
    EXPECT_EQ(findItem(st, c.missing), nullptr) << c.width;
    EXPECT_EQ(findItem(st, "Library"), nullptr) << "no back button on the Library page";
    EXPECT_FLOAT_EQ(menu->max.x, c.width - 20.0f);
    EXPECT_NEAR(menu->max.x - menu->min.x, buttonWidth(st, "Menu", c.menuIcon), 0.01f) << c.width;
    // The header is laid out from the right: at 1280 Menu ends at 1260, and the add button ends 8
    // px before Menu begins.
    EXPECT_NEAR(add->max.x, menu->min.x - 8.0f, 0.01f) << c.width;
    EXPECT_FLOAT_EQ(menu->min.y, 13.0f);
    EXPECT_EQ(headerView(st.nav.page, st.nav.sidebarPage, st.nav.sidebarCollapsed).title, c.collapsed ? "Library" : "Korvane");
  }
}

TEST(WindowFrame, AddButtonIsDisabledWhileSomethingRuns) {
  UiHarness ui;
  threeGames(ui.state);
  runLauncherFrame(ui);
  EXPECT_FALSE(findItem(ui.state, "Add game files")->disabled);
  ui.state.runs.requestSlot->busy.exchange(1);
  runLauncherFrame(ui);
  EXPECT_TRUE(findItem(ui.state, "Add game files")->disabled);
  // The request is released before the job is staged, so the second half shows that a running job
  // disables the button by itself.
  ui.state.runs.requestSlot->busy.exchange(0);
  stageJob(ui.state, "play", "ember", "", "", 0.0f);
  runLauncherFrame(ui);
  EXPECT_TRUE(findItem(ui.state, "Add game files")->disabled);
}

TEST(StatusBar, DrawsTheQueueTextOfTheRunningJob) {
  UiHarness ui;
  threeGames(ui.state);
  const float top = 720.0f - 36.0f;
  runLauncherFrame(ui);
  const Palette& pal = kDarkPalette;
  // The queue text changes colour with its state, so the absence of accent text in the bar's 36 px
  // shows that it is idle.
  EXPECT_TRUE(colourInBand(pal[PalAccentText], top, 720).empty()) << "no job: the queue text is muted";
  const Bounds idle = colourInBand(pal[PalMutedText], top, 720);
  EXPECT_NEAR(idle.max.x, 1280.0f - 20.0f, 2.0f);

  // Pairs of job kind and current game. The build appears with and without a current game because
  // the text is made from both.
  const char* kinds[][2] = {{"kit", ""}, {"build", "flint"}, {"build", ""}, {"play", ""}};
  for (const auto& [kind, current] : kinds) {
    stageJob(ui.state, kind, "ember", current, "compile", 37.0f);
    runLauncherFrame(ui);
    // The expected text comes from the launcher's own functions and the frame's copy of the job.
    // The check is therefore on where the text is drawn and how wide it is, not on its wording.
    const std::string text = queueText(buildJobView(ui.state.runs.frameJob), jobProgress(ui.state.runs.frameJob));
    const float width = textSize(roleFont(ui.state, kStatusCountsFont), 15.0f, text).x;
    const Bounds queue = colourInBand(pal[PalAccentText], top, 720);
    ASSERT_FALSE(queue.empty()) << kind;
    EXPECT_NEAR(queue.max.x, 1280.0f - 20.0f, 2.0f) << kind;
    EXPECT_NEAR(queue.max.x - queue.min.x, width, 3.0f) << text;
  }
}

TEST(StatusBar, ShowsTheJobTheFrameTookEvenWhenTheSlotChangesWhileItDraws) {
  UiHarness ui;
  threeGames(ui.state);
  stageJob(ui.state, "build", "flint", "", "compile", 37.0f);
  const float top = 720.0f - 36.0f;
  // The build ends and a game starts after the page has drawn: the bar still agrees with the page.
  runFrame(ui, [](LauncherState& state) {
    // runFrame has already copied the job into frameJob by now, so changing the slot here imitates
    // an engine thread that moves on in the middle of a frame.
    resetJobSlot(*state.runs.jobSlot, "play", "ember", "ember");
    state.runs.jobSlot->busy.exchange(0);
    drawStatusBar(state, 1280.0f, 720.0f);
  });
  EXPECT_EQ(ui.state.runs.frameJob.record.kind, "build");
  const std::string text = queueText(buildJobView(ui.state.runs.frameJob), jobProgress(ui.state.runs.frameJob));
  // 37% belongs to the staged build, so finding it shows that the text was not made from the
  // slot's new game run.
  EXPECT_NE(text.find("37%"), std::string::npos) << text;
  const Bounds queue = colourInBand(kDarkPalette[PalAccentText], top, 720);
  ASSERT_FALSE(queue.empty());
  EXPECT_NEAR(queue.max.x - queue.min.x, textSize(roleFont(ui.state, kStatusCountsFont), 15.0f, text).x, 3.0f) << text;
}

TEST(StatusBar, NarrowingHidesTheHintFirstThenTheQueueText) {
  UiHarness ui;
  threeGames(ui.state);
  stageJob(ui.state, "build", "ember", "", "compile", 37.0f);
  runLauncherFrame(ui);
  const LauncherState& st = ui.state;
  auto width = [&](FontRole role, const std::string& text) { return textSize(roleFont(st, role), 15.0f, text).x; };
  const float counts = width(kStatusCountsFont, buildCountText(ui.state.libraryCounts));
  const float queue =
      width(kStatusCountsFont, queueText(buildJobView(ui.state.runs.frameJob), jobProgress(ui.state.runs.frameJob)));
  const float hint = width(kStatusHintFont, kKeyHint);
  // The hint needs 40 clear of both neighbours, the queue text 20 beside the counts.
  const float hintFrom = hint + 2.0f * std::max(counts, queue) + 120.0f;
  // The 60 is a 20 px margin at both ends and a 20 px gap between the two texts.
  const float queueFrom = counts + queue + 60.0f;
  // If the queue text needed more room than the hint, the cases below would expect the wrong order
  // of hiding.
  ASSERT_GT(hintFrom, queueFrom);
  struct Case {
    float width;
    bool hint, queue;
  };
  // Rounding outwards and adding a pixel keeps the cases off the exact limit: a limit of 700.4
  // would be tried at 702 and 699.
  const Case cases[] = {{1280, true, true},
                        {std::ceil(hintFrom) + 1, true, true},
                        {std::floor(hintFrom) - 1, false, true},
                        {std::ceil(queueFrom) + 1, false, true},
                        {std::floor(queueFrom) - 1, false, false}};
  const float top = 720.0f - 36.0f;
  for (const Case& c : cases) {
    ui.displaySize = ImVec2(c.width, 720);
    runLauncherFrame(ui);
    // While a job runs the queue text is in the accent colour, so muted vertices in the bar stand
    // for the hint.
    EXPECT_EQ(!colourInBand(kDarkPalette[PalMutedText], top, 720).empty(), c.hint) << c.width;
    EXPECT_EQ(!colourInBand(kDarkPalette[PalAccentText], top, 720).empty(), c.queue) << c.width;
  }
}

TEST(Focus, AboutPutsItOnTheBackButtonTwoFramesAfterTheChange) {
  UiHarness ui;
  threeGames(ui.state);
  // Focus is not set in the first frame, so a few are run before the starting point is checked.
  for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
  ASSERT_EQ(focusedLabel(ui.state), "tile ember");
  // F10 opens the menu on "Library"; Up wraps to "About"; Enter chooses it.
  pressKey(ui, ImGuiKey_F10);
  pressKey(ui, ImGuiKey_UpArrow);
  // Enter is sent by hand because pressKey also runs the release frame, and the page has to be
  // checked between the two.
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, true);
  runLauncherFrame(ui);
  ASSERT_EQ(ui.state.nav.page, PageAbout) << "the change happens in this frame";
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, false);
  runLauncherFrame(ui);
  EXPECT_NE(focusedLabel(ui.state), "Library") << "one frame after: no body control, still waiting";
  runLauncherFrame(ui);
  EXPECT_EQ(focusedLabel(ui.state), "Library") << "two frames after: the back button";
  // Being focused is not enough: the cursor has to be visible, or a keyboard user could not see
  // where they are.
  EXPECT_TRUE(ImGui::GetCurrentContext()->NavCursorVisible);
}

TEST(Focus, EscapeClosesTheMenuFirstThenGoesBack) {
  UiHarness ui;
  threeGames(ui.state);
  ui.state.nav.page = PageAbout;
  for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
  pressKey(ui, ImGuiKey_F10);
  // With AnyPopupId the library ignores the name, so this asks whether any popup at all is open.
  ASSERT_TRUE(ImGui::IsPopupOpen("mainmenu", ImGuiPopupFlags_AnyPopupLevel | ImGuiPopupFlags_AnyPopupId));
  pressKey(ui, ImGuiKey_Escape);
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  // The first Escape is used up by the menu; had it reached the page as well, the page would
  // already be Library here.
  EXPECT_EQ(ui.state.nav.page, PageAbout);
  pressKey(ui, ImGuiKey_Escape);
  EXPECT_EQ(ui.state.nav.page, PageLibrary);
  // One more frame lets the focus return to the game tile after the page change.
  runLauncherFrame(ui);
  EXPECT_EQ(focusedLabel(ui.state), "tile ember");
}

// The navigation page has nothing to go back to, so Escape must leave it open with its four
// entries.
TEST(Focus, BackIsIgnoredOnTheNavigationPage) {
  UiHarness ui;
  threeGames(ui.state);
  ui.state.nav.sidebarPage = true;
  for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
  pressKey(ui, ImGuiKey_Escape);
  EXPECT_TRUE(ui.state.nav.sidebarPage);
  for (const char* label : {"Library", "Files", "Settings", "About"}) EXPECT_NE(findItem(ui.state, label), nullptr);
  EXPECT_EQ(ui.state.sidebarEntryIds.size(), 4u);
}

// The body's child window ("root/body_<id>", not a child of its own).
ImGuiWindow* bodyWindow() {
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
    const std::string name = w->Name;
    // The prefix is 10 characters long, so a slash found from there on belongs to a window nested
    // inside the body, which is skipped.
    if (name.rfind("root/body_", 0) == 0 && name.find('/', 10) == std::string::npos) return w;
  }
  return nullptr;
}

TEST(Scrolling, EveryPageOpensAtItsTop) {
  UiHarness ui;
  threeGames(ui.state);
  ui.state.settings.loaded = true;
  ui.state.online.loaded = true;
  ui.state.nav.page = PageSettings;
  for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
  // Through the menu, as a person goes: F10 opens it on the current page's entry.
  struct Case {
    int page;
    std::vector<ImGuiKey> keys;
  };
  // The keys fit a menu that starts on Library, followed by Files, Settings and About: Up wraps to
  // About, two Downs reach Settings and one reaches Files. The rows run in order, each leaving
  // from the page the one before opened.
  const Case cases[] = {{PageAbout, {ImGuiKey_F10, ImGuiKey_UpArrow, ImGuiKey_Enter}},
                        {PageSettings, {ImGuiKey_F10, ImGuiKey_DownArrow, ImGuiKey_DownArrow, ImGuiKey_Enter}},
                        {PageFiles, {ImGuiKey_F10, ImGuiKey_DownArrow, ImGuiKey_Enter}}};
  for (const Case& c : cases) {
    pressKey(ui, ImGuiKey_End);
    runLauncherFrame(ui);
    ASSERT_NE(bodyWindow(), nullptr);
    // The old page has to be scrolled down first, or finding the new one at 0 would prove nothing.
    ASSERT_GT(bodyWindow()->Scroll.y, 0.0f) << c.page;
    for (ImGuiKey key : c.keys) pressKey(ui, key);
    for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
    ASSERT_EQ(ui.state.nav.page, c.page);
    EXPECT_EQ(bodyWindow()->Scroll.y, 0.0f) << c.page;
  }
}

TEST(Scrolling, APageWithNoControlsBelowScrollsByKeyboardAndController) {
  // About has no control of its own; at 420 high its credits are out of view.
  struct Case {
    const char* what;
    ImGuiKey key;
    float analog;
  };
  // Buttons are sent as fully pressed; the stick is pushed to 0.8, as a real one seldom reaches
  // its end.
  const Case cases[] = {{"Down", ImGuiKey_DownArrow, 1.0f},
                        {"D-pad down", ImGuiKey_GamepadDpadDown, 1.0f},
                        {"Page Down", ImGuiKey_PageDown, 1.0f},
                        {"End", ImGuiKey_End, 1.0f},
                        {"right stick", ImGuiKey_GamepadRStickDown, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiHarness ui;
    threeGames(ui.state);
    ui.displaySize = ImVec2(1280.0f, 420.0f);
    // The library ignores gamepad navigation unless the backend reports that a gamepad is present.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_HasGamepad;
    ui.state.nav.page = PageAbout;
    for (int i = 0; i < 4; ++i) runLauncherFrame(ui);
    ASSERT_EQ(focusedLabel(ui.state), "Library");
    // The furthest scroll position is read before any input and is later compared exactly with
    // where End arrives.
    const float most = bodyWindow()->ScrollMax.y;
    ASSERT_GT(most, 0.0f);
    ImGui::GetIO().AddKeyAnalogEvent(c.key, true, c.analog);
    // The input is held for several frames because stick scrolling builds up with time, and a
    // single tap might hardly move the page.
    for (int i = 0; i < 6; ++i) runLauncherFrame(ui);
    ImGui::GetIO().AddKeyAnalogEvent(c.key, false, 0.0f);
    runLauncherFrame(ui);
    runLauncherFrame(ui);
    EXPECT_GT(bodyWindow()->Scroll.y, 0.0f);
    // Home, Page Up and Up go back.
    pressKey(ui, ImGuiKey_Home);
    // A scroll request takes effect when the window next begins, so a further frame is needed
    // before the position is read.
    runLauncherFrame(ui);
    EXPECT_EQ(bodyWindow()->Scroll.y, 0.0f);
    pressKey(ui, ImGuiKey_End);
    runLauncherFrame(ui);
    EXPECT_EQ(bodyWindow()->Scroll.y, most);
    pressKey(ui, ImGuiKey_PageUp);
    runLauncherFrame(ui);
    EXPECT_LT(bodyWindow()->Scroll.y, most);
    // Scrolling keys must not also act as navigation, so the page has to be the same at the end.
    EXPECT_EQ(ui.state.nav.page, PageAbout);
  }
}

TEST(MessageBubble, ShowsTheToastAboveTheStatusBarUntilItExpires) {
  UiHarness ui;
  threeGames(ui.state);
  runLauncherFrame(ui);
  showToast(ui.state.runs, "Brakkus: ember is built");
  runLauncherFrame(ui);
  // The search covers the draw lists of all windows, so it does not matter which one the bubble is
  // drawn in.
  const Bounds box = boundsOf(frameVerticesOfColour(paletteColour(kDarkPalette[PalToastBg])));
  ASSERT_FALSE(box.empty());
  // The bubble's lower edge is 16 px above the 36 px status bar: 720 - 36 - 16 = 668.
  EXPECT_NEAR(box.max.y, 720.0f - 36.0f - 16.0f, 1.0f);
  EXPECT_NEAR((box.min.x + box.max.x) / 2.0f, 640.0f, 1.0f);
  // Moving the expiry just behind the GUI clock ends the toast at once, where waiting would take
  // many frames of 1/60 s.
  ui.state.runs.toast.expiry = ImGui::GetTime() - 0.01;
  runLauncherFrame(ui);
  EXPECT_TRUE(frameVerticesOfColour(paletteColour(kDarkPalette[PalToastBg])).empty());
}

}  // namespace
