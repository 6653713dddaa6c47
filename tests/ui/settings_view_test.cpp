/*
 * Draws the shared settings view in a test window, for the shared values or for one game, and
 * checks three things after a press: the model, the request sent and the items drawn. The model
 * changes at the press, before the engine has answered, while the scripted engine prints its
 * arguments so that the request can be compared word for word. One request slot serves every
 * control, so a test must wait for or fold one answer before the next press. The last test leaves
 * out the prepared model to watch the view load by itself.
 */
#include "ui/pages/settings_view.h"

#include <gtest/gtest.h>

#include "engine/engine_runs.h"
#include "engine/engine_support.h"
#include "engine/job_slot.h"
#include "ui/engine_fold.h"
#include "ui/page_support.h"

namespace {

struct SettingsUi {
  UiHarness ui;
  std::string scope;
  float width = 900.0f;

  explicit SettingsUi(std::string s) : scope(std::move(s)) {
    SettingsModel& m = ui.state.settings;
    m.loaded = true;
    m.defaults = {{"display.mode", "windowed"}, {"mouse.sensitivity", "1"}, {"display.upscale_sharpness", "1"}};
    // The shared value differs from the default of 1, so tests can tell which of the two was used.
    m.shared = {{"mouse.sensitivity", "20"}};
    m.sharedFolder = "/home/me/.config/recomp-shared";
    // Prints the arguments it was given, as a set-setting would be answered.
    ui.state.runs.engineCommand = scripted({"args"});
    runFrame(ui, draw());
  }
  DrawFn draw() {
    // Reads scope and width through this object at each drawing, so setting width changes the next
    // frame. The object must outlive the function it returns.
    return [this](LauncherState& st) { drawSettingsView(st, scope, width); };
  }
  // The GUI id of an item a row submits under its key.
  ImGuiID rowItemId(const std::string& key, const std::string& label) {
    ImGuiID id = 0;
    // An ImGui id depends on the ids pushed around it, so it is computed in the same window, right
    // after the view, with the row's key pushed as the row does. This draws a frame and thereby
    // refills the item list.
    runFrame(ui, [&](LauncherState& st) {
      drawSettingsView(st, scope, width);
      ImGui::PushID(key.c_str());
      id = ImGui::GetID(label.c_str());
      ImGui::PopID();
    });
    return id;
  }
  // The arguments of the request the last press started.
  std::string sentArguments() {
    if (!waitFor(ui.state.runs.requestSlot->done)) return "(no answer)";
    std::lock_guard<std::mutex> hold(ui.state.runs.requestSlot->lock);
    return lastPrefixedLine(ui.state.runs.requestSlot->output, "ARGS ");
  }
};

TEST(SettingsView, NumberStepsStopAtTheLimitAndSendTheStep) {
  SettingsUi view("shared");
  // The number rows in order: sharpness, sensitivity, zoomed sensitivity.
  ASSERT_TRUE(press(view.ui, nthItem(view.ui.state, "+", 1), view.draw()));
  // The stored 20 is the upper limit: plus starts no request and changes nothing. Minus then takes
  // one step of 0.25, from 20 to 19.75.
  EXPECT_FALSE(requestBusy(view.ui.state.runs));
  EXPECT_EQ(view.ui.state.settings.shared.at("mouse.sensitivity"), "20");
  ASSERT_TRUE(press(view.ui, nthItem(view.ui.state, "-", 1), view.draw()));
  EXPECT_EQ(view.ui.state.settings.shared.at("mouse.sensitivity"), "19.75");
  EXPECT_EQ(view.sentArguments(), R"(["set-setting", "--shared", "mouse.sensitivity", "19.75"])");
}

TEST(SettingsView, TurningSharedOffGivesTheGameTheSharedValue) {
  SettingsUi view("ember");
  ImGuiID id = view.rowItemId("mouse.sensitivity", "##shared_mouse.sensitivity");
  const SubmittedItem* shared = itemWithId(view.ui.state, id);
  ASSERT_NE(shared, nullptr);
  // While the row follows the shared value its own control is disabled.
  const SubmittedItem* minus = nthItem(view.ui.state, "-", 1);
  ASSERT_NE(minus, nullptr);
  EXPECT_TRUE(minus->disabled);
  ASSERT_TRUE(press(view.ui, shared, view.draw()));
  // The game receives a copy of the shared 20, not the default 1, so the value in use stays the
  // same when the row stops following the shared one.
  EXPECT_EQ(view.ui.state.settings.games["ember"].at("mouse.sensitivity"), "20");
  EXPECT_EQ(view.sentArguments(), R"(["set-setting", "--game", "ember", "mouse.sensitivity", "20"])");
}

TEST(SettingsView, ChoosingASegmentSendsItsStoredValueAndResetUnsets) {
  SettingsUi view("shared");
  ASSERT_TRUE(press(view.ui, findItem(view.ui.state, "4K"), view.draw()));
  // The label and the stored value differ: the segment reads "4K", while the model and the request
  // hold "2160p".
  EXPECT_EQ(view.ui.state.settings.shared.at("display.size"), "2160p");
  EXPECT_EQ(view.sentArguments(), R"(["set-setting", "--shared", "display.size", "2160p"])");
  // Takes in the first answer before the shared values are replaced, so that it cannot alter them
  // later and the slot is free for Reset.
  foldEngineResults(view.ui.state);

  // Reset is there for every row, and enabled only where the shared values hold the key.
  view.ui.state.settings.shared = {{"mouse.sensitivity", "20"}};
  runFrame(view.ui, view.draw());
  const SubmittedItem* modeReset = itemWithId(view.ui.state, view.rowItemId("display.mode", "Reset##r"));
  const SubmittedItem* sensitivityReset = itemWithId(view.ui.state, view.rowItemId("mouse.sensitivity", "Reset##r"));
  ASSERT_NE(modeReset, nullptr);
  ASSERT_NE(sensitivityReset, nullptr);
  EXPECT_TRUE(modeReset->disabled);
  EXPECT_FALSE(sensitivityReset->disabled);
  ASSERT_TRUE(press(view.ui, sensitivityReset, view.draw()));
  // Reset removes the key instead of storing the default, and the request has --unset in place of
  // a value.
  EXPECT_EQ(view.ui.state.settings.shared.count("mouse.sensitivity"), 0u);
  EXPECT_EQ(view.sentArguments(), R"(["set-setting", "--shared", "mouse.sensitivity", "--unset"])");
}

TEST(SettingsView, EveryControlIsDisabledWhileARequestRuns) {
  for (const char* scope : {"shared", "ember"}) {
    SettingsUi view(scope);
    view.ui.state.runs.requestSlot->busy.store(1);
    runFrame(view.ui, view.draw());
    const auto& items = view.ui.state.submittedItems;
    // Makes sure the rows were drawn at all, since the loop below would pass on an empty list.
    ASSERT_NE(findItem(view.ui.state, "Windowed"), nullptr);
    for (const SubmittedItem& item : items) {
      // The folder can still be opened: it sends nothing to the engine.
      if (item.label == "Open") continue;
      EXPECT_TRUE(item.disabled) << scope << " " << item.label;
    }
    view.ui.state.runs.requestSlot->busy.store(0);
  }
}

TEST(SettingsView, NarrowRowsPutTheirControlsUnderTheText) {
  SettingsUi view("ember");
  runFrame(view.ui, view.draw());
  const SubmittedItem* windowed = findItem(view.ui.state, "Windowed");
  const SubmittedItem* fullscreen = findItem(view.ui.state, "Fullscreen");
  ASSERT_NE(windowed, nullptr);
  ASSERT_NE(fullscreen, nullptr);
  EXPECT_EQ(windowed->min.y, fullscreen->min.y);
  // Beside the text, in the right half of the row.
  EXPECT_GT(windowed->min.x, 450.0f);

  view.width = 300.0f;
  runFrame(view.ui, view.draw());
  windowed = findItem(view.ui.state, "Windowed");
  fullscreen = findItem(view.ui.state, "Fullscreen");
  ASSERT_NE(windowed, nullptr);
  ASSERT_NE(fullscreen, nullptr);
  // Too narrow for the segments beside or under the text: a column of buttons.
  EXPECT_EQ(windowed->min.x, fullscreen->min.x);
  // Equal left edges and a lower top mean the buttons are stacked, where the wide row had them
  // side by side.
  EXPECT_GT(fullscreen->min.y, windowed->min.y);
}

TEST(SettingsView, StartsTheLoadItselfAndShowsAFailedOne) {
  UiHarness ui;
  ui.state.runs.captureMode = true;
  runFrame(ui, [](LauncherState& st) { drawSettingsView(st, "shared", 900.0f); });
  EXPECT_TRUE(ui.state.settings.loading);
  EXPECT_EQ(ui.state.runs.currentRequestKey, "s|load");
  EXPECT_EQ(findItem(ui.state, "Windowed"), nullptr);

  ui.state.settings = SettingsModel{};
  ui.state.settings.error = "The engine failed without a message.";
  // Cleared so that a second load would show up as a new key. A stored error must stop the view
  // from loading again at each drawing.
  ui.state.runs.currentRequestKey.clear();
  runFrame(ui, [](LauncherState& st) { drawSettingsView(st, "shared", 900.0f); });
  EXPECT_FALSE(ui.state.settings.loading);
  EXPECT_TRUE(ui.state.runs.currentRequestKey.empty());
  // The error is looked for by its colour, which shows that it was drawn and not just kept in the
  // model.
  EXPECT_FALSE(verticesOfColour(paletteColour(kDarkPalette[PalErrorText])).empty());
}

}  // namespace
