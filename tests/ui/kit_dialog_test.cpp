// The build kit dialog: its texts by kit state and job, and in-process frames
// for its keys and its download.
#include "ui/pages/kit_dialog.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/engine_runs.h"
#include "settings_support.h"
#include "ui/page_support.h"

namespace {

// An input with an address and no job. Tests change only the fields they are about. The address
// must not be empty, because an empty one disables the main button whatever the kit state.
KitDialogInput waiting(const std::string& kitState) {
  KitDialogInput in;
  in.kitState = kitState;
  in.kitUrl = "https://releases.korvane.example/korvane/korvane/releases/download/launcher-v0.4.3/kit.zip";
  return in;
}

TEST(KitDialogTexts, FromNamesTheHostOfTheAddress) {
  struct Case {
    const char* url;
    bool local;
    const char* from;
  };
  const Case cases[] = {
      {"https://releases.korvane.example/korvane/kit.zip", false,
       "releases.korvane.example  (this project's release page, GitHub)"},
      {"https://host.example", false, "host.example  (this project's release page, GitHub)"},
      {"kits/Korvane-0.4.3.zip", false, "kits/Korvane-0.4.3.zip  (this project's release page, GitHub)"},
      {"http://127.0.0.1:8000/kit.zip", true, "127.0.0.1:8000  (test address)"},
      {"file:///srv/kit.zip", true, "  (test address)"},
  };
  for (const Case& c : cases) {
    KitDialogInput in = waiting("missing");
    in.kitUrl = c.url;
    in.kitAllowLocal = c.local;
    EXPECT_EQ(kitDialogTexts(in).from, c.from) << c.url;
  }
}

TEST(KitDialogTexts, TheKitStateExplainsAndDecidesTheMainButton) {
  struct Case {
    const char* state;
    const char* release;
    std::string explanation;
    bool disabled;
  };
  // Only "unknown" disables the button, since the folder is still being looked at. A state without
  // a text of its own, here "broken", gets the text of "missing", and an empty release is shown as
  // "unknown". Release 0.4.3 is written out in these texts, so they have to change together with
  // the release that kitDialogTexts() names.
  const Case cases[] = {
      {"unknown", "", "Checking the launcher's folder for the build kit...", true},
      {"other", "0.4.1",
       "The build kit next to the launcher belongs to another release (0.4.1). This launcher needs the one of "
       "release 0.4.3.",
       false},
      {"other", "", "The build kit next to the launcher belongs to another release (unknown). This launcher needs "
                    "the one of release 0.4.3.",
       false},
      {"damaged", "", "Files of the build kit next to the launcher are missing. Downloading it again puts them back.",
       false},
      {"missing", "",
       "Building a game on this PC needs the build kit: the port's source code, the recompiler, a compiler "
       "(llvm-mingw), CMake and Ninja. It is not next to the launcher yet.",
       false},
      {"broken", "",
       "Building a game on this PC needs the build kit: the port's source code, the recompiler, a compiler "
       "(llvm-mingw), CMake and Ninja. It is not next to the launcher yet.",
       false},
  };
  for (const Case& c : cases) {
    KitDialogInput in = waiting(c.state);
    in.kitRelease = c.release;
    KitDialogTexts t = kitDialogTexts(in);
    EXPECT_EQ(t.title, "Download the build kit?") << c.state;
    EXPECT_EQ(t.explanation, c.explanation) << c.state;
    // ImGui does not show what follows "##" but counts it in the control's ID.
    EXPECT_EQ(t.mainLabel, "Download##kd") << c.state;
    EXPECT_EQ(t.mainDisabled, c.disabled) << c.state;
  }
  // "missing" alone would enable the button, but without an address there is nothing to fetch.
  KitDialogInput noAddress = waiting("missing");
  noAddress.kitUrl.clear();
  EXPECT_TRUE(kitDialogTexts(noAddress).mainDisabled);
  // A running build is not shown as a download, yet it still blocks the button.
  KitDialogInput building = waiting("missing");
  building.job.kind = "build";
  building.jobRunning = true;
  KitDialogTexts t = kitDialogTexts(building);
  EXPECT_FALSE(t.downloading);
  EXPECT_TRUE(t.mainDisabled);
  EXPECT_EQ(kitDialogTexts(waiting("missing")).download, "163 MB (about), once; 505 MB on disk after unpacking");
}

TEST(KitDialogTexts, ADownloadShowsItsPhaseAndItsCancel) {
  // The first string is the progress name the job reports, the second the word shown for it. No
  // name yet reads as "starting", and a name without a word of its own, here "unpack", is shown
  // unchanged.
  const std::pair<const char*, const char*> phases[] = {
      {"", "starting"}, {"verify", "checking"}, {"install", "installing"}, {"download", "downloading"},
      {"unpack", "unpack"},
  };
  for (const auto& [name, word] : phases) {
    KitDialogInput in = waiting("missing");
    in.job.kind = "kit";
    in.jobRunning = true;
    // The fraction is cut off, not rounded: 40.7 is shown as 40%.
    in.job.progressPercent = 40.7f;
    in.job.progressName = name;
    KitDialogTexts t = kitDialogTexts(in);
    EXPECT_TRUE(t.downloading);
    EXPECT_EQ(t.title, "Downloading the build kit");
    EXPECT_EQ(t.progressLine, std::string("40%   \xC2\xB7   ") + word);
    // With "###" ImGui makes the ID only from that mark onwards. "Cancel###kc" and
    // "Stopping...###kc" are therefore one and the same control, and the focus survives the change
    // of label.
    EXPECT_EQ(t.cancelLabel, "Cancel###kc");
    EXPECT_FALSE(t.cancelDisabled);
  }
  KitDialogInput stopping = waiting("missing");
  stopping.job.kind = "kit";
  stopping.jobRunning = true;
  // A requested stop disables the button at once, so it cannot be asked for twice, but does not
  // yet bring the sentence about ending it now.
  stopping.job.stopRequested = true;
  KitDialogTexts t = kitDialogTexts(stopping);
  EXPECT_EQ(t.cancelLabel, "Stopping...###kc");
  EXPECT_TRUE(t.cancelDisabled);
  EXPECT_TRUE(t.endNowSentence.empty());
  // A Stop gone unheeded offers "End it now" and says what it may cost.
  stopping.endNowOffered = true;
  EXPECT_EQ(kitDialogTexts(stopping).endNowSentence, kEndNowSentence);
}

TEST(KitDialogTexts, AFailedDownloadGivesItsReasonsAndTryAgain) {
  // jobRunning is left unset and the result is 0, which makes this a download that has ended
  // badly. Its reasons are joined with line breaks in the order given.
  KitDialogInput in = waiting("missing");
  in.job.kind = "kit";
  in.job.result = 0;
  in.job.reasons = {"The download does not match the fingerprint.", "Nothing was kept."};
  KitDialogTexts t = kitDialogTexts(in);
  EXPECT_TRUE(t.failed);
  EXPECT_EQ(t.failure, "The download does not match the fingerprint.\nNothing was kept.");
  EXPECT_EQ(t.mainLabel, "Try again##kd");
  EXPECT_FALSE(t.mainDisabled);
  // Without reasons a general sentence stands in, so the failure text is never blank.
  in.job.reasons.clear();
  EXPECT_EQ(kitDialogTexts(in).failure, "The download did not finish. Nothing was installed.");

  // The result is still 0 here. Being stopped takes precedence over it, so the dialog shows a note
  // instead of a failure and the button goes back to "Download".
  in.job.stopped = true;
  t = kitDialogTexts(in);
  EXPECT_FALSE(t.failed);
  EXPECT_EQ(t.stoppedNote, "Download stopped. Nothing was installed.");
  EXPECT_EQ(t.mainLabel, "Download##kd");
  // A failed build is no failed download.
  in.job.kind = "build";
  in.job.stopped = false;
  t = kitDialogTexts(in);
  EXPECT_FALSE(t.failed);
  EXPECT_TRUE(t.stoppedNote.empty());
}

// A launcher state in which the dialog is open: the kit is missing and a build of "amber" is
// waiting for it. buildPending is what keeps the dialog up, and closing it clears both that flag
// and the ID. The library starts without games, so a test that needs "amber" to be found must add
// it. The library's path lies in a temporary folder, away from the user's own file.
struct KitDialogFrames : UiHarness {
  KitDialogFrames() {
    state.kit.state = "missing";
    state.kit.url = "https://releases.korvane.example/kit.zip";
    state.kit.buildPending = true;
    state.kit.pendingBuildId = "amber";
    state.places.libraryPath = makeTempFolder() + "/library.json";
  }
  void frame() { runFrame(*this, [](LauncherState& st) { drawKitDialog(st); }); }
  // Press and release get a frame each, so ImGui sees the key go down and come up, and on return a
  // second call counts as a new press.
  void pressKey(ImGuiKey key) {
    ImGui::GetIO().AddKeyEvent(key, true);
    frame();
    ImGui::GetIO().AddKeyEvent(key, false);
    frame();
  }
};

TEST(KitDialog, EscapeAndBCloseItExceptDuringADownload) {
  for (ImGuiKey key : {ImGuiKey_Escape, ImGuiKey_GamepadFaceRight}) {
    SCOPED_TRACE(ImGui::GetKeyName(key));
    KitDialogFrames ui;
    // As the platform backend says while a controller is connected.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_HasGamepad;
    // Fakes a running download without starting a process: the slot's record gets the kind "kit",
    // then busy is raised. No job will ever lower it, so the test has to do so itself.
    resetJobSlot(*ui.state.runs.jobSlot, "kit", "amber", "Amber");
    ui.state.runs.jobSlot->busy.exchange(1);
    ui.frame();
    ASSERT_NE(findItem(ui.state, "Cancel"), nullptr);
    ui.pressKey(key);
    EXPECT_TRUE(ui.state.kit.buildPending);
    // With ImGuiPopupFlags_AnyPopupId ImGui does not compare the name. The question is whether any
    // popup is open at this level.
    EXPECT_TRUE(ImGui::IsPopupOpen("kit", ImGuiPopupFlags_AnyPopupId));

    // The same key is tried again once no job is running, and now it has to close the dialog. "Not
    // now" being there shows that the dialog has left its download form.
    ui.state.runs.jobSlot->busy.exchange(0);
    ui.frame();
    ASSERT_NE(findItem(ui.state, "Not now"), nullptr);
    ui.pressKey(key);
    EXPECT_FALSE(ui.state.kit.buildPending);
    EXPECT_EQ(ui.state.kit.pendingBuildId, "");
    // The popup's own state is checked one frame later, when the dialog has been drawn with
    // nothing pending.
    ui.frame();
    EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  }
}

TEST(KitDialog, TheFocusIsAlwaysOnAUsableControl) {
  struct Case {
    const char* kit;
    bool downloading;
    const char* focus;
  };
  // The expected control is the first choice that can be used. With the kit "unknown" Download is
  // disabled, so the focus goes to "Not now", and a download leaves "Cancel" to take it.
  const Case cases[] = {{"missing", false, "Download"}, {"unknown", false, "Not now"}, {"missing", true, "Cancel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    KitDialogFrames ui;
    ui.state.kit.state = c.kit;
    if (c.downloading) {
      resetJobSlot(*ui.state.runs.jobSlot, "kit", "amber", "Amber");
      ui.state.runs.jobSlot->busy.exchange(1);
    }
    // The popup opens in the first frame. The focus is read after the second, once it has settled.
    ui.frame();
    ui.frame();
    // NavId is ImGui's focused ID. Looking it up among the submitted items gives null when the
    // focus is on something that was not drawn, which the next check catches.
    const SubmittedItem* focus = itemWithId(ui.state, ImGui::GetCurrentContext()->NavId);
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->label, c.focus);
    // Tab goes on to the next usable control and back, never stuck.
    ui.pressKey(ImGuiKey_Tab);
    ASSERT_NE(itemWithId(ui.state, ImGui::GetCurrentContext()->NavId), nullptr);
    EXPECT_FALSE(itemWithId(ui.state, ImGui::GetCurrentContext()->NavId)->disabled);
    ui.state.runs.jobSlot->busy.exchange(0);
  }
  // A download started from the dialog leaves its Cancel with the focus.
  KitDialogFrames ui;
  ui.frame();
  ui.frame();
  // The dialog has already been idle for two frames with the focus on a button. If that focus
  // stayed on an ID the download form no longer draws, the lookup below would find nothing.
  resetJobSlot(*ui.state.runs.jobSlot, "kit", "amber", "Amber");
  ui.state.runs.jobSlot->busy.exchange(1);
  ui.frame();
  ui.frame();
  ASSERT_NE(itemWithId(ui.state, ImGui::GetCurrentContext()->NavId), nullptr);
  EXPECT_EQ(itemWithId(ui.state, ImGui::GetCurrentContext()->NavId)->label, "Cancel");
  ui.state.runs.jobSlot->busy.exchange(0);
}

// The dialog's window, and the region of it that scrolls.
std::pair<ImGuiWindow*, ImGuiWindow*> kitWindows() {
  ImGuiWindow* dialog = ImGui::FindWindowByName("kit");
  ImGuiWindow* region = nullptr;
  // ImGui keeps windows in this list after they are no longer drawn, so Active is needed to leave
  // out old ones. The last match is returned, or null when the dialog has no such child.
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
    if (w->ParentWindow == dialog && w->Active && (w->Flags & ImGuiWindowFlags_ChildWindow)) region = w;
  }
  return {dialog, region};
}

TEST(KitDialog, AtTheSmallestWindowItsTitleAndButtonsStayInViewAndTheExplanationScrolls) {
  struct Case {
    const char* what;
    ImVec2 display;
    bool downloading;
    bool scrolls;
  };
  const Case cases[] = {
      {"the smallest window", {560.0f, 420.0f}, false, true},
      {"the smallest window, downloading", {560.0f, 420.0f}, true, true},
      {"a window with room for all of it", {1280.0f, 720.0f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KitDialogFrames ui;
    // Set before the first frame, so the dialog is never laid out for another size.
    ui.displaySize = c.display;
    if (c.downloading) {
      resetJobSlot(*ui.state.runs.jobSlot, "kit", "amber", "Amber");
      ui.state.runs.jobSlot->busy.exchange(1);
    }
    // A fitting window takes its size from the content of earlier frames, so positions are
    // measured only after a few of them.
    for (int i = 0; i < 4; ++i) ui.frame();
    auto [dialog, region] = kitWindows();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(region, nullptr);
    // The whole dialog is inside the window and does not scroll itself: its title is at its top.
    EXPECT_GE(dialog->Pos.y, 0.0f);
    EXPECT_LE(dialog->Pos.y + dialog->Size.y, c.display.y);
    EXPECT_EQ(dialog->ScrollMax.y, 0.0f);
    // A download has one button to look for, so both entries name "Cancel" and it is looked up
    // twice. Otherwise the pair is "Download" and "Not now".
    for (const char* button : {c.downloading ? "Cancel" : "Download", c.downloading ? "Cancel" : "Not now"}) {
      const SubmittedItem* item = findItem(ui.state, button);
      ASSERT_NE(item, nullptr) << button;
      EXPECT_GE(item->min.y, dialog->Pos.y) << button;
      EXPECT_LE(item->max.y, dialog->Pos.y + dialog->Size.y) << button;
    }
    EXPECT_EQ(region->ScrollMax.y > 0.0f, c.scrolls);
    if (!c.scrolls) {
      ui.state.runs.jobSlot->busy.exchange(0);
      continue;
    }
    // The keys scroll the explanation, the focus staying on the button.
    const ImGuiID focus = ImGui::GetCurrentContext()->NavId;
    // One press need not reach the end, so the key is repeated until the region is at its limit.
    // The bound of 12 turns a region that does not move into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 12 && region->Scroll.y < region->ScrollMax.y; ++i) ui.pressKey(ImGuiKey_DownArrow);
    EXPECT_EQ(region->Scroll.y, region->ScrollMax.y);
    EXPECT_EQ(ImGui::GetCurrentContext()->NavId, focus);
    ui.pressKey(ImGuiKey_Home);
    // ImGui applies a requested scroll position when the window next begins, so a further frame
    // passes before it is read.
    ui.frame();
    EXPECT_EQ(region->Scroll.y, 0.0f);
    ui.pressKey(ImGuiKey_End);
    ui.frame();
    EXPECT_EQ(region->Scroll.y, region->ScrollMax.y);
    // Lowered by hand, as no job thread stands behind this busy slot.
    ui.state.runs.jobSlot->busy.exchange(0);
  }
}

TEST(KitDialog, UnknownKitDisablesDownload) {
  KitDialogFrames ui;
  // The state is set before the first frame, so the dialog opens in it. This checks the drawn
  // buttons, where the text tests only see the flag.
  ui.state.kit.state = "unknown";
  ui.frame();
  const SubmittedItem* download = findItem(ui.state, "Download");
  ASSERT_NE(download, nullptr);
  EXPECT_TRUE(download->disabled);
  EXPECT_FALSE(findItem(ui.state, "Not now")->disabled);
}

TEST(KitDialog, AFinishedDownloadStartsTheWaitingBuildOfACollectionsGame) {
  KitDialogFrames ui;
  GameEntry collection;
  collection.id = "collection";
  GameEntry amber;
  amber.id = "amber";
  amber.title = "Amber";
  // The waiting ID "amber" exists only as a child of the collection, so the dialog has to search
  // the children to find what to build.
  collection.children.push_back(amber);
  ui.state.library.games.push_back(collection);
  // The kit script and then the build both end well at once.
  ui.state.runs.engineCommand = scripted({"out:RESULT ok=1\\n"});
  // The results are folded in before the dialog is drawn. That order lets a single frame see the
  // finished kit and start the waiting build.
  auto draw = [](LauncherState& st) {
    foldEngineResults(st);
    drawKitDialog(st);
  };
  // The dialog's layout settles over its first frames, as every fitting window's does.
  for (int i = 0; i < 3; ++i) runFrame(ui, draw);
  ASSERT_TRUE(clickLabel(ui, "Download", draw));
  {
    // The record is shared with the job's thread, so it is read under the lock. The block ends
    // before the next frame, which needs the slot itself.
    std::lock_guard<std::mutex> hold(ui.state.runs.jobSlot->lock);
    EXPECT_EQ(ui.state.runs.jobSlot->record.kind, "kit");
    EXPECT_EQ(ui.state.runs.jobSlot->record.id, "amber");
  }
  ASSERT_TRUE(jobBusy(ui.state.runs));
  // Only the job is waited for and no frame runs meanwhile, so its result is still to be folded in
  // by the next one.
  ASSERT_TRUE(waitFor(ui.state.runs.jobSlot->done));
  // This one frame takes the kit's result, marks the kit ready, clears the pending flag and starts
  // the build in the same slot, whose record therefore changes from "kit" to "build".
  runFrame(ui, draw);
  EXPECT_EQ(ui.state.kit.state, "ready");
  EXPECT_FALSE(ui.state.kit.buildPending);
  {
    std::lock_guard<std::mutex> hold(ui.state.runs.jobSlot->lock);
    EXPECT_EQ(ui.state.runs.jobSlot->record.kind, "build");
    EXPECT_EQ(ui.state.runs.jobSlot->record.id, "amber");
  }
  runFrame(ui, draw);
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  // The build uses the harness's slot, so it is given time to end before the harness goes away.
  waitFor(ui.state.runs.jobSlot->done);
}

TEST(KitDialog, DownloadWithoutAMatchingGameStartsNothing) {
  KitDialogFrames ui;
  // The script would report success, so a run started by mistake would show up in the slot. The
  // library is empty, hence no game matches the waiting "amber".
  ui.state.runs.engineCommand = scripted({"out:RESULT ok=1\\n"});
  for (int i = 0; i < 3; ++i) ui.frame();
  ASSERT_TRUE(clickLabel(ui, "Download", [](LauncherState& st) { drawKitDialog(st); }));
  // The click reached the button.
  EXPECT_EQ(ImGui::GetCurrentContext()->LastActiveId, findItem(ui.state, "Download")->id);
  EXPECT_FALSE(jobBusy(ui.state.runs));
  std::lock_guard<std::mutex> hold(ui.state.runs.jobSlot->lock);
  // An empty kind shows that the slot was never set up for a job, not merely that a job has
  // already ended.
  EXPECT_EQ(ui.state.runs.jobSlot->record.kind, "");
}

}  // namespace
