// The Settings page drawn in-process: what its controls send to the engine,
// when they are disabled, and what the online inputs keep.
#include "ui/pages/settings_page.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine_runs.h"
#include "ui/engine_fold.h"
#include "settings_support.h"

namespace {

using Args = std::vector<std::string>;
// Requests that change the library file or a preference carry this path after --library. The
// set-online requests are expected without it.
const std::string kLibrary = "/k/library.json";

// Draws the page alone in the harness's window, with an engine that prints the arguments it was
// given. A test presses a control here, and sentRequest then waits for that engine to finish and
// returns the words it printed.
struct SettingsFrames : UiHarness {
  SettingsFrames() {
    // Tall enough for the whole page.
    displaySize = ImVec2(1280.0f, 5200.0f);
    state.places.libraryPath = kLibrary;
    state.appearance.themeSetting = "dark";
    state.runs.engineCommand = echoEngine();
    state.kit.state = "ready";
    // The shared settings view and the online section would load by themselves otherwise.
    state.settings.loaded = true;
    state.online.loaded = true;
    state.online.method = "off";
  }
  static void page(LauncherState& st) {
    // Folding comes first, so a request that has finished is already in the state the page is
    // drawn from. That is why tests draw a frame between reading one request and pressing the next
    // control.
    foldEngineResults(st);
    drawSettingsPage(st);
  }
  void frame() { runFrame(*this, page); }
  // The item points into the list of the last drawn frame, so look it up again after drawing. Its
  // centre is worked out before clickAt is called. A null item returns false, which lets the
  // caller's ASSERT_TRUE report a missing control.
  bool click(const SubmittedItem* item) {
    if (!item) return false;
    clickAt(*this, centreOf(*item), page);
    return true;
  }
  // Draws two frames before looking the label up, so a test may call it without drawing first and
  // changes made to the state just before are on the page.
  bool click(const std::string& label) { return clickLabel(*this, label, page); }
};

TEST(SettingsLocations, RemoveSendsTheStoredPathAndResetSendsNoValue) {
  SettingsFrames ui;
  // The first folder ends in a backslash. The request must carry it exactly as stored, not in the
  // tidied form a title would have.
  ui.state.library.libraryFolders = {"D:\\Games\\", "/srv/games"};
  ui.state.library.logsFolder = "/var/kv/logs";
  ui.frame();
  auto removes = itemsLabelled(ui.state, "Remove");
  ASSERT_EQ(removes.size(), 2u);
  ASSERT_TRUE(ui.click(removes[0]));
  EXPECT_EQ(sentRequest(ui.state), (Args{"set-location", "--library", kLibrary, "library_folders", "D:\\Games\\",
                                         "--remove"}));
  ui.frame();

  // The output folders' resets come last, after those of the shared settings.
  auto all = itemsLabelled(ui.state, "Reset");
  // Guards the iterator arithmetic below: with fewer than four items, end() - 4 would point before
  // the list.
  ASSERT_GE(all.size(), 4u);
  std::vector<const SubmittedItem*> resets(all.end() - 4, all.end());
  // The last four follow the order of outputFolders: build, saves, logs, art_cache. Only logs has
  // a stored value here, so index 2 is the one enabled Reset.
  for (size_t i = 0; i < resets.size(); ++i) EXPECT_EQ(resets[i]->disabled, i != 2) << i;
  ASSERT_TRUE(ui.click(resets[2]));
  std::string key;
  EXPECT_EQ(sentRequest(ui.state, &key), (Args{"set-location", "--library", kLibrary, "logs", "--reset"}));
  EXPECT_EQ(key, "l|logs");
}

// Pressing row 0 of each list in turn shows that both the list's name and its folder go out. If
// the lists shared one GUI id scope, their first rows would have equal ids and a press could not
// tell them apart.
TEST(SettingsLocations, EachRemoveSendsTheFolderOfItsOwnList) {
  SettingsFrames ui;
  // One folder in each list: the rows have the same number in every list.
  ui.state.library.libraryFolders = {"/srv/games"};
  ui.state.library.excluded = {"/srv/games/old"};
  ui.state.library.emulatorFolders = {"/opt/rpcs3"};
  const std::pair<const char*, const char*> cases[] = {
      {"library_folders", "/srv/games"}, {"excluded", "/srv/games/old"}, {"rpcs3_folders", "/opt/rpcs3"}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Folds the previous answer and fills the item list again. The echoed arguments change none of
    // the three lists, so each pass finds all three Remove controls, in the order of the cases.
    ui.frame();
    auto removes = itemsLabelled(ui.state, "Remove");
    ASSERT_EQ(removes.size(), std::size(cases));
    ASSERT_TRUE(ui.click(removes[i]));
    EXPECT_EQ(sentRequest(ui.state), (Args{"set-location", "--library", kLibrary, cases[i].first, cases[i].second,
                                           "--remove"}));
  }
}

TEST(SettingsPage, TabReachesEveryControlInDrawingOrder) {
  SettingsFrames ui;
  ui.displaySize = ImVec2(1280.0f, 720.0f);
  ui.state.nav.page = PageSettings;
  ui.state.library.libraryFolders = {"/srv/games"};
  ui.state.library.excluded = {"/srv/games/old"};
  ui.state.library.emulatorFolders = {"/opt/rpcs3"};
  ui.state.online.presets = {{"north", "n.example", ""}};
  for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
  // Every usable control of the header and the page, in the order drawn.
  std::vector<ImGuiID> order;
  for (const SubmittedItem& item : ui.state.submittedItems) {
    if (!item.disabled) order.push_back(item.id);
  }
  // The focus the launcher gave the page by itself, read before any key is pressed. The walk below
  // starts and must end here.
  const ImGuiID start = ImGui::GetCurrentContext()->NavId;
  const auto first = std::find(order.begin(), order.end(), start);
  ASSERT_NE(first, order.end()) << "the page's first control has the focus";
  // Tab moves on from the focused control, so the expected list begins after it and ends with it:
  // A B C D with the focus on B becomes C D A B. If the focus is on the last control, first + 1 is
  // the end and the order stays as it is.
  std::rotate(order.begin(), first + 1, order.end());
  // An id with no registered label reads "?" in both lists, so the lookup never fails on a missing
  // entry.
  auto label = [&](ImGuiID id) { return ui.state.itemLabels.count(id) ? ui.state.itemLabels.at(id) : "?"; };
  std::vector<std::string> expected;
  for (ImGuiID id : order) expected.push_back(label(id));
  // Tabbing also stops at the text fields, which the kit does not register.
  std::vector<std::string> reached;
  // Twice the number of controls leaves room for the stops at text fields, and it ends the loop if
  // the focus never comes back to the start.
  for (size_t i = 0; i < 2 * order.size(); ++i) {
    pressKey(ui, ImGuiKey_Tab);
    const ImGuiID now = ImGui::GetCurrentContext()->NavId;
    if (std::find(order.begin(), order.end(), now) != order.end()) reached.push_back(label(now));
    // Checked after the label is recorded, because the start is the last entry of the rotated
    // list.
    if (now == start) break;
  }
  EXPECT_EQ(reached, expected);
}

// Escape has two meanings on this page. While a field is being edited it may only end the edit;
// the next press, with nothing active, goes back to the library.
TEST(SettingsPage, EscapeWhileEditingATextFieldOnlyEndsTheEdit) {
  SettingsFrames ui;
  ui.displaySize = ImVec2(1280.0f, 720.0f);
  ui.state.nav.page = PageSettings;
  for (int i = 0; i < 3; ++i) runLauncherFrame(ui);
  // Tabbing into a text field starts editing it.
  for (int i = 0; i < 200 && !ImGui::IsAnyItemActive(); ++i) pressKey(ui, ImGuiKey_Tab);
  // The tabbing above gives up after 200 presses, so this fails if no text field was reached.
  // Without it the first Escape would be tested with no edit open.
  ASSERT_TRUE(ImGui::IsAnyItemActive());
  ImGui::GetIO().AddInputCharactersUTF8("north");
  // ImGui queues typed characters and hands them to the field in the next frame, so one must be
  // drawn before Escape is pressed.
  runLauncherFrame(ui);
  pressKey(ui, ImGuiKey_Escape);
  EXPECT_FALSE(ImGui::IsAnyItemActive());
  EXPECT_EQ(ui.state.nav.page, PageSettings);
  pressKey(ui, ImGuiKey_Escape);
  EXPECT_EQ(ui.state.nav.page, PageLibrary);
}

TEST(SettingsLocations, TheUsualPlacesSwitchSendsTheNewStateAndShowsTheStoredOne) {
  SettingsFrames ui;
  ASSERT_TRUE(ui.state.library.emulatorAutoSearch);
  ui.frame();
  // The id is rebuilt from the harness's window, the "settings" scope and the switch's own id. If
  // the page changes its id stack, the lookup gives null and the click fails here.
  ASSERT_TRUE(ui.click(itemWithId(ui.state, {"settings"}, "##rpcs3auto")));
  // The request names the state wanted, the opposite of the stored one: the switch is on, so
  // "false" is sent.
  EXPECT_EQ(sentRequest(ui.state), (Args{"set-location", "--library", kLibrary, "rpcs3_auto", "false"}));
  // The reload after the answer finds no library here; the stored value stays on.
  EXPECT_TRUE(ui.state.library.emulatorAutoSearch);
}

TEST(SettingsPage, EveryRequestControlWaitsForTheRunningRequest) {
  SettingsFrames ui;
  ui.state.library.libraryFolders = {"/srv/games"};
  // A stored build folder gives its Reset something to clear. Without a stored value that button
  // would be disabled anyway and would prove nothing about the running request.
  ui.state.library.buildFolder = "/srv/built";
  ui.state.online.presets = {{"north", "n.example", ""}};
  // Marks the slot as taken without starting an engine, so the page sees a request that stays
  // unfinished for the whole test.
  ui.state.runs.requestSlot->busy.exchange(1);
  ui.frame();
  for (const char* label : {"Remove", "Add folder", "Exclude", "Browse", "Reset", "Save", "Use", "Add", "Off"}) {
    for (const SubmittedItem* item : itemsLabelled(ui.state, label)) EXPECT_TRUE(item->disabled) << label;
  }
  for (const char* id : {"##rpcs3auto", "##unofficial", "##debuginfo", "##updcheck"}) {
    const SubmittedItem* item = itemWithId(ui.state, {"settings"}, id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_TRUE(item->disabled) << id;
  }
  // What sends nothing, or only changes the window, stays usable.
  EXPECT_FALSE(itemWithId(ui.state, {"settings"}, "##artfetch")->disabled);
  for (const char* label : {"Light", "Large", "Open", "Check now", "Start test"}) {
    const SubmittedItem* item = findItem(ui.state, label);
    ASSERT_NE(item, nullptr) << label;
    EXPECT_FALSE(item->disabled) << label;
  }
  ui.state.runs.requestSlot->busy.exchange(0);
}

TEST(SettingsPage, EverySwitchGoesByTheTitleOfItsRow) {
  SettingsFrames ui;
  ui.frame();
  const std::pair<const char*, const char*> cases[] = {
      {"##rpcs3auto", "Look in the usual places"},
      {"##unofficial", "Show unofficial recomps (other projects)"},
      {"##debuginfo", "Debug information"},
      {"##updcheck", "Check for new releases"},
      {"##artfetch", "Fetch cover art from the internet"},
  };
  for (const auto& [id, title] : cases) {
    const SubmittedItem* item = itemWithId(ui.state, {"settings"}, id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->label, title);
    // The title must be in the frame's item and in the map from ids to labels, since other code,
    // such as the Tab test above, reads names from the map.
    EXPECT_EQ(ui.state.itemLabels.at(item->id), title);
  }
  // The shared settings' switches too: none is nameless.
  for (const SubmittedItem& item : ui.state.submittedItems) EXPECT_NE(item.label, "") << item.id;
}

TEST(SettingsAppearance, AStyleTakesEffectAtOnceEvenWhenItsRequestIsRefused) {
  SettingsFrames ui;
  ASSERT_TRUE(ui.click("Light"));
  EXPECT_EQ(ui.state.appearance.themeSetting, "light");
  // Both palette pointers must move together, and they do so before the engine's answer is read.
  EXPECT_EQ(ui.state.appearance.paletteCurrent, &kLightPalette);
  EXPECT_EQ(ui.state.appearance.paletteBase, &kLightPalette);
  EXPECT_EQ(sentRequest(ui.state), (Args{"set-pref", "--library", kLibrary, "theme", "light"}));
  ui.frame();

  // The frame above has folded the first answer, so this flag alone is what refuses the next
  // request.
  ui.state.runs.requestSlot->busy.exchange(1);
  ASSERT_TRUE(ui.click("Dark"));
  EXPECT_EQ(ui.state.appearance.paletteCurrent, &kDarkPalette);
  // The refusal is told in a toast, while the palette has already changed: the look does not wait
  // for the engine to accept the value.
  EXPECT_EQ(ui.state.runs.toast.text, "The engine is still working on the last change");
  ASSERT_TRUE(ui.click("Large"));
  EXPECT_EQ(ui.state.appearance.interfaceSize, "large");
  ui.frame();
  // The size's name changes with the click, but the scale is read only after another frame.
  // "large" stands for 1.25.
  EXPECT_FLOAT_EQ(ui.state.appearance.uiScale, 1.25f);
  ui.state.runs.requestSlot->busy.exchange(0);
}

TEST(SettingsAppearance, AFailedStylesUsageTextKeepsTheRowItsHeight) {
  SettingsFrames ui;
  ui.frame();
  ui.frame();
  // The distance from the style buttons to the size buttons below them. Whatever a failed request
  // adds under the style row pushes "Small" down, so the growth of this gap is the height of the
  // message.
  auto gap = [&ui] { return findItem(ui.state, "Small")->min.y - findItem(ui.state, "Dark")->min.y; };
  const float before = gap();
  std::string usage;
  // Builds 300 lines of more than 400 characters each, too many and too wide for the row, so both
  // the number of lines and the wrapping are put to the test.
  for (int i = 1; i <= 300; ++i) usage += "usage: set-pref " + std::string(400, 'u') + " " + std::to_string(i) + "\\n";
  ui.state.runs.engineCommand = scripted({"out:" + usage, "exit:2"});
  ASSERT_TRUE(ui.click("Light"));
  ASSERT_TRUE(waitFor(ui.state.runs.requestSlot->done));
  ui.frame();
  ui.frame();
  ASSERT_EQ(ui.state.runs.failedRequestKey, "l|theme");
  // Three lines of 15-pixel text at most, each kept to one line of the row;
  // wrapped, these three alone would take over 200 pixels.
  EXPECT_LT(gap() - before, 3.0f * 20.0f);
  // Two line breaks mean three lines: of the 300 printed, the state keeps three, so the limit
  // holds in the stored message and not just in the drawing.
  EXPECT_EQ(std::count(ui.state.runs.failedRequestMessage.begin(), ui.state.runs.failedRequestMessage.end(), '\n'), 2);
}

TEST(SettingsBuilding, ACheckResultTakesTheColourOfTheStyleShownNow) {
  SettingsFrames ui;
  ui.frame();
  // Enters a passed check directly, with empty output and exit code 0, so no engine has to run.
  applyCheckOutcome(ui.state, "kit|verify", "", 0);
  ui.frame();
  const ImU32 darkGreen = paletteColour(kDarkPalette[PalSuccessText]);
  const ImU32 lightGreen = paletteColour(kLightPalette[PalSuccessText]);
  // Proves that the search finds the result's colour at all. Otherwise the empty search after the
  // change of style could pass for the wrong reason.
  ASSERT_FALSE(frameVerticesOfColour(darkGreen).empty()) << "the result is drawn in the dark style's green";
  ASSERT_TRUE(ui.click("Light"));
  ui.frame();
  // The stored text is the same after the change of style; only the colour it is drawn with
  // differs, because it is chosen at each drawing.
  EXPECT_EQ(ui.state.runs.checkResults["kit|verify"].message, "Every file of the build kit matches its list.");
  EXPECT_TRUE(frameVerticesOfColour(darkGreen).empty()) << "the dark style's green on the light page";
  EXPECT_FALSE(frameVerticesOfColour(lightGreen).empty());
}

// A damaged or different kit still has files to compare with the list, so only "missing" and
// "unknown" turn the button off.
TEST(SettingsBuilding, CheckFilesNeedsAKitInPlace) {
  const std::pair<const char*, bool> cases[] = {
      {"missing", true}, {"unknown", true}, {"ready", false}, {"damaged", false}, {"other", false}};
  for (const auto& [kit, disabled] : cases) {
    SettingsFrames ui;
    ui.state.kit.state = kit;
    ui.frame();
    const SubmittedItem* item = findItem(ui.state, "Check files");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->disabled, disabled) << kit;
  }
  SettingsFrames noAddress;
  noAddress.frame();
  EXPECT_TRUE(findItem(noAddress.state, "Download")->disabled);
}

TEST(SettingsUpdates, TheReleasePageButtonShowsOnlyOnceARelaseIsKnown) {
  SettingsFrames ui;
  ui.frame();
  EXPECT_EQ(findItem(ui.state, "Open release page"), nullptr);
  // A known address is enough to show the button. Which addresses may be opened is a separate
  // decision, tested with releasePageAllowed.
  ui.state.kit.releasePageUrl = "https://elsewhere.example/korvane/releases/tag/v0.5";
  ui.frame();
  EXPECT_NE(findItem(ui.state, "Open release page"), nullptr);
}

TEST(SettingsOnline, SaveSendsOnlyWhatWasTyped) {
  SettingsFrames ui;
  ui.frame();
  EXPECT_TRUE(findItem(ui.state, "Save")->disabled);
  setTextField(ui.state.onlineFields.server, "psn.example:3658");
  ASSERT_TRUE(ui.click("Save"));
  std::string key;
  // The name field was left alone, so the request has no argument for it and cannot overwrite the
  // stored name with an empty one.
  EXPECT_EQ(sentRequest(ui.state, &key), (Args{"set-online", "--server", "psn.example:3658"}));
  EXPECT_EQ(key, "o|repsn");
}

TEST(SettingsOnline, TheFirstCommunityServerAddedBecomesActive) {
  SettingsFrames ui;
  setTextField(ui.state.onlineFields.presetName, "north");
  ui.frame();
  EXPECT_TRUE(findItem(ui.state, "Add")->disabled);
  setTextField(ui.state.onlineFields.presetAddress, "n.example:3658");
  ASSERT_TRUE(ui.click("Add"));
  // The fixture has no presets, so this is the first one and the same request also makes it
  // active. A name without an address was not enough to enable the button.
  EXPECT_EQ(sentRequest(ui.state),
            (Args{"set-online", "--preset", "north", "--address", "n.example:3658", "--active", "north"}));
}

TEST(SettingsOnline, PresetButtonsNameTheirServer) {
  SettingsFrames ui;
  ui.state.online.presets = {{"north", "n.example", "Rook"}, {"south", "s.example", ""}};
  ui.state.online.activePreset = "north";
  ui.frame();
  // The server in use offers no "Use".
  EXPECT_EQ(itemsLabelled(ui.state, "Use").size(), 1u);
  ASSERT_TRUE(ui.click("Use"));
  std::string key;
  EXPECT_EQ(sentRequest(ui.state, &key), (Args{"set-online", "--active", "south"}));
  // The key ends in the server's name, so the answer or failure of one preset's request can be
  // told from another's.
  EXPECT_EQ(key, "o|p|south");
  ui.frame();
  auto removes = itemsLabelled(ui.state, "Remove");
  ASSERT_EQ(removes.size(), 2u);
  ASSERT_TRUE(ui.click(removes[0]));
  EXPECT_EQ(sentRequest(ui.state, &key), (Args{"set-online", "--delete-preset", "north"}));
  EXPECT_EQ(key, "o|p|north");
}

// Serves as the answer to both a save and a load, so the request's key is the only difference
// between the two cases below.
const char* kStoredOnline = R"({"method":"repsn","repsn":{"server":"stored.example","name":"Stored"}})";

TEST(SettingsOnline, TypedTextSurvivesAnAnswerButNotAFreshLoad) {
  SettingsFrames ui;
  setTextField(ui.state.onlineFields.server, "typed.example");
  // Puts a finished run in the slot: its key, its output and its exit code. The next frame folds
  // it as if an engine had answered.
  finishRun(*ui.state.runs.requestSlot, "o|repsn", kStoredOnline, 0);
  ui.frame();
  EXPECT_STREQ(ui.state.onlineFields.server.data(), "typed.example");
  // An input left empty shows the stored value again.
  EXPECT_STREQ(ui.state.onlineFields.name.data(), "Stored");
  EXPECT_EQ(ui.state.online.method, "repsn");

  // A load replaces what the fields hold, typed text included, where the answer to a save kept it.
  finishRun(*ui.state.runs.requestSlot, "o|load", kStoredOnline, 0);
  ui.frame();
  EXPECT_STREQ(ui.state.onlineFields.server.data(), "stored.example");

  setTextField(ui.state.onlineFields.server, "typed.example");
  // A failed save must keep the typed text too, so that it can be corrected and sent again. The
  // key is recorded as the failed one.
  finishRun(*ui.state.runs.requestSlot, "o|repsn", "refused: bad server", 3);
  ui.frame();
  EXPECT_STREQ(ui.state.onlineFields.server.data(), "typed.example");
  EXPECT_EQ(ui.state.runs.failedRequestKey, "o|repsn");
}

TEST(SettingsOnline, BothMethodsSelectOffAndPressingItSendsOff) {
  SettingsFrames ui;
  ui.state.online.method = "both";
  ui.frame();
  const SubmittedItem* off = findItem(ui.state, "Off");
  const SubmittedItem* repsn = findItem(ui.state, "re-psn");
  ASSERT_NE(off, nullptr);
  ASSERT_NE(repsn, nullptr);
  // The edges count as inside, because a filled shape can have its corner vertices exactly on the
  // item's bounds.
  auto inside = [](const SubmittedItem& item, const ImDrawVert& v) {
    return v.pos.x >= item.min.x && v.pos.x <= item.max.x && v.pos.y >= item.min.y && v.pos.y <= item.max.y;
  };
  bool offFilled = false;
  bool repsnFilled = false;
  // Which segment is selected is read from the drawing: a vertex in the selected colour within a
  // button's bounds means that button is filled.
  for (const ImDrawVert& v : verticesOfColour(paletteColour(kDarkPalette[PalSegmentSelected]))) {
    offFilled |= inside(*off, v);
    repsnFilled |= inside(*repsn, v);
  }
  EXPECT_TRUE(offFilled);
  EXPECT_FALSE(repsnFilled);
  ASSERT_TRUE(ui.click(off));
  // Off is already shown as selected, yet pressing it must send. A control that ignored a press on
  // the selected segment could not turn "both" into "off".
  EXPECT_EQ(sentRequest(ui.state), (Args{"set-online", "--method", "off"}));
}

TEST(SettingsOnline, ShowsTheLoadUntilItHasAnswered) {
  SettingsFrames ui;
  // Undoes the fixture's loaded flag. With an empty model the first frame starts the load itself.
  ui.state.online = OnlineModel{};
  ui.state.runs.engineCommand = scripted({"out:{\"method\":\"community\",\"folder\":\"/shared\"}"});
  ui.frame();
  EXPECT_TRUE(ui.state.online.loading);
  EXPECT_EQ(ui.state.runs.currentRequestKey, "o|load");
  // The inputs stay away until the answer is in, so nothing can be saved over values that have not
  // been read yet.
  EXPECT_EQ(findItem(ui.state, "Save"), nullptr);
  ASSERT_TRUE(waitFor(ui.state.runs.requestSlot->done));
  ui.frame();
  EXPECT_TRUE(ui.state.online.loaded);
  EXPECT_EQ(ui.state.online.folder, "/shared");
  EXPECT_NE(findItem(ui.state, "Save"), nullptr);
}

TEST(SettingsOnline, OpeningAFolderWithoutItsFileSaysSo) {
  SettingsFrames ui;
  // The folder exists but is empty, so it is the missing file inside it that brings up the
  // message.
  ui.state.online.folder = makeTempFolder();
  // The online section's Open is the page's last.
  ASSERT_TRUE(ui.click("Open"));
  EXPECT_EQ(ui.state.runs.toast.text, "That place does not exist on this PC");
}

}  // namespace
