/*
 * Shows the modal that offers the build kit's download and follows it while it runs. Each frame
 * drawKitDialog copies the kit and job state into a KitDialogInput, kitDialogTexts turns that into
 * labels and flags, and the drawing code reads mostly those. The flag state.kit.buildPending
 * decides whether the popup is open, and dismiss clears it. The buttons' height is worked out
 * before the explanation is drawn, so actionsHeight and the drawing below it must change together.
 */
#include "ui/pages/kit_dialog.h"
#include "ui/pages/quit_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include "engine/engine_runs.h"
#include "engine/job_view.h"
#include "kit/build_kit.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/key_scroll.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"

namespace {

// Both sizes are only printed in the dialog; no download is measured against them.
constexpr long long kDownloadMegabytes = 163;
constexpr long long kUnpackedMegabytes = 505;
// Opening, testing, drawing and closing all hash this name, and have to do so at the same level of
// the ID stack to mean the same popup.
constexpr const char* kPopupId = "kit";
constexpr FontRole kNoteFont{FontRegular, 14.0f};

// A state other than the three tested here reads as a kit that is not there yet.
std::string explanationFor(const std::string& kitState, const std::string& kitRelease) {
  if (kitState == "other") {
    return "The build kit next to the launcher belongs to another release (" +
           (kitRelease.empty() ? std::string("unknown") : kitRelease) + "). This launcher needs the one of release " +
           launcherRelease() + ".";
  }
  if (kitState == "damaged") {
    return "Files of the build kit next to the launcher are missing. Downloading it again puts them back.";
  }
  if (kitState == "unknown") return "Checking the launcher's folder for the build kit...";
  return "Building a game on this PC needs the build kit: the port's source code, the recompiler, a compiler "
         "(llvm-mingw), CMake and Ninja. It is not next to the launcher yet.";
}

// The record whose build waits: top-level or a collection's child, the last match.
const GameEntry* pendingRecord(const Library& library, const std::string& id) {
  // Points into the library, so it is good only until the games or their children are changed.
  // Null when the id is no longer there.
  const GameEntry* found = nullptr;
  for (const GameEntry& game : library.games) {
    if (game.id == id) found = &game;
    for (const GameEntry& child : game.children) {
      if (child.id == id) found = &child;
    }
  }
  return found;
}

// CloseCurrentPopup works only inside the popup being drawn, and this runs outside it. So the open
// stack is searched for the ID, and that level and all above it are closed; true gives focus back
// to the window beneath.
void closeKitPopup() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiID id = ImGui::GetID(kPopupId);
  for (int i = 0; i < g.OpenPopupStack.Size; ++i) {
    if (g.OpenPopupStack[i].PopupId == id) {
      ImGui::ClosePopupToLevel(i, true);
      return;
    }
  }
}

// Must run between BeginPopupModal and EndPopup. Without clearing buildPending the next frame
// would open the dialog again.
void dismiss(LauncherState& state) {
  state.kit.buildPending = false;
  state.kit.pendingBuildId.clear();
  ImGui::CloseCurrentPopup();
}

void spacer(float height) { ImGui::Dummy(ImVec2(0.0f, height)); }

}  // namespace

// With "://" found at 5 the host starts at 8; a slash at 19 gives 11 characters. Without a slash
// the rest is taken, and text without a scheme comes back whole.
std::string kitHost(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  size_t start = scheme + 3;
  size_t slash = url.find('/', start);
  return url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
}

// A step name not listed here is shown as it is, so a new one still gives a readable line.
std::string kitPhase(const std::string& progressName) {
  if (progressName.empty()) return "starting";
  if (progressName == "verify") return "checking";
  if (progressName == "install") return "installing";
  if (progressName == "download") return "downloading";
  return progressName;
}

// Gives one of three forms: downloading, failed, or the question, which may carry a note about a
// stopped download. A job of another kind leaves the question in place but disables its main
// button.
KitDialogTexts kitDialogTexts(const KitDialogInput& in) {
  KitDialogTexts t;
  const bool kitJob = in.job.kind == "kit";
  t.downloading = kitJob && in.jobRunning;
  // For a finished kit job a result of 0 is a failure, unless the user stopped it.
  t.failed = kitJob && !in.jobRunning && in.job.result == 0 && !in.job.stopped;
  t.title = t.downloading ? "Downloading the build kit" : "Download the build kit?";
  t.explanation = explanationFor(in.kitState, in.kitRelease);
  char download[96];
  std::snprintf(download, sizeof download, "%lld MB (about), once; %lld MB on disk after unpacking",
                kDownloadMegabytes, kUnpackedMegabytes);
  t.download = download;
  t.from = kitHost(in.kitUrl) + (in.kitAllowLocal ? "  (test address)" : "  (this project's release page, GitHub)");
  t.checked = "Against a fingerprint built into this launcher. A download that does not match is refused and "
              "deleted; nothing of it is kept.";
  if (t.downloading) {
    char line[128];
    // The cast drops the fraction, so 99.9 shows as 99% and 100% appears only when it is reached.
    std::snprintf(line, sizeof line, "%d%%   \xC2\xB7   %s", static_cast<int>(in.job.progressPercent),
                  kitPhase(in.job.progressName).c_str());
    t.progressLine = line;
    // One id for both, so the focus stays on the button.
    t.cancelLabel = in.job.stopRequested ? "Stopping...###kc" : "Cancel###kc";
    t.cancelDisabled = in.job.stopRequested;
    if (in.endNowOffered) t.endNowSentence = kEndNowSentence;
    // Leaves the main button's fields at their defaults; the drawing code does not read them while
    // downloading.
    return t;
  }
  if (t.failed) {
    // Reasons are joined with a line break between them and none in front of the first.
    for (const std::string& reason : in.job.reasons) t.failure += (t.failure.empty() ? "" : "\n") + reason;
    if (t.failure.empty()) t.failure = "The download did not finish. Nothing was installed.";
    t.mainLabel = "Try again##kd";
  } else {
    t.mainLabel = "Download##kd";
    if (kitJob && in.job.stopped) t.stoppedNote = "Download stopped. Nothing was installed.";
  }
  // Blocked while any job runs, without an address to load from, and while the folder is still
  // being checked.
  t.mainDisabled = in.jobRunning || in.kitUrl.empty() || in.kitState == "unknown";
  return t;
}

KitDialogInput kitDialogInput(LauncherState& state) {
  KitDialogInput in;
  in.kitState = state.kit.state;
  in.kitRelease = state.kit.release;
  in.kitUrl = state.kit.url;
  in.kitAllowLocal = state.kit.allowLocal;
  in.job = state.runs.frameJob.record;
  // Taken from the same frameJob as the record, so the two describe the same moment.
  in.jobRunning = state.runs.frameJob.busy;
  in.endNowOffered = offersEndNow(state.runs);
  return in;
}

namespace {

// The part under the explanation: the download's progress, or what became of
// the last one, and the buttons. Its height is known before it is drawn, so
// that the explanation above it can take the room that is left.
float actionsHeight(const LauncherState& state, const KitDialogTexts& t, float inner) {
  const float s = state.appearance.uiScale;
  const float gap = ImGui::GetStyle().ItemSpacing.y;
  // Spacer, gap and button row, present in every form. At scale 1 with a gap of 4 that is 8 + 4 +
  // 42 = 54; a failure text 20 high adds 20 + 4 + 6 + 4, making 88.
  float h = 8.0f * s + gap + 42.0f * s;
  if (t.downloading) {
    h += 12.0f * s + gap + measureText(state, kNoteFont, t.progressLine, inner).y + gap + 6.0f * s + gap;
    // This sentence is drawn under the button row, so its gap, spacer and text come on top of the
    // progress part.
    if (!t.endNowSentence.empty()) h += 4.0f * s + gap + measureText(state, kNoteFont, t.endNowSentence, inner).y + gap;
  } else if (t.failed) {
    h += measureText(state, FontRole{FontRegular, 15.0f}, t.failure, inner).y + gap + 6.0f * s + gap;
  } else if (!t.stoppedNote.empty()) {
    h += measureText(state, kCaptionFont, t.stoppedNote, inner).y + gap + 6.0f * s + gap;
  }
  return h;
}

// What the kit is, where it comes from and how it is checked: the part that
// scrolls when the window is too low for all of it.
void drawExplanation(LauncherState& state, const KitDialogTexts& t) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  // Wrapped at the region's edge, which leaves room for its scrollbar when it has one.
  ImGui::PushTextWrapPos(0.0f);
  flowText(state, FontRole{FontRegular, 16.0f}, pal[PalText], t.explanation);
  spacer(8.0f * s);
  Card card;
  beginCard(card, ImGui::GetContentRegionAvail().x);
  factRow(state, card, "Download", t.download, false);
  factRow(state, card, "From", t.from, false);
  factRow(state, card, "Address", state.kit.url, true);
  factRow(state, card, "Checked", t.checked, false);
  endCard(state, card);
  spacer(6.0f * s);
  flowText(state, kNoteFont, pal[PalMutedText],
           "Nothing is downloaded unless you choose Download, and nothing about you or your games is sent. You can "
           "also get the build download from the release page yourself and unpack it into the launcher's folder.");
  ImGui::PopTextWrapPos();
}

}  // namespace

// Called every frame, whether or not the dialog is wanted: the call with buildPending off is what
// closes a popup left open.
void drawKitDialog(LauncherState& state) {
  if (!state.kit.buildPending) {
    // Left open, it would keep counting as an open popup for the Back key.
    if (ImGui::IsPopupOpen(kPopupId)) closeKitPopup();
    return;
  }
  if (!ImGui::IsPopupOpen(kPopupId)) ImGui::OpenPopup(kPopupId);
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // At scale 1 a window 1280 wide gives 640, and one 600 wide gives 568, leaving 16 on each side.
  const float w = std::min(640.0f * s, display.x - 32.0f * s);
  const float padX = 24.0f * s, padY = 20.0f * s;
  // The dialog fits its contents but never the window's height: its title and
  // buttons stay in view, and the explanation between them scrolls.
  const float maxHeight = std::max(display.y - 32.0f * s, 2.0f * padY);
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // A fixed width with a fitting height; a size set every frame would fit
  // itself anew every frame, and the window would never rest.
  ImGui::SetNextWindowSizeConstraints(ImVec2(w, 0.0f), ImVec2(w, maxHeight));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(padX, padY));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f * s);
  // A modal takes the window border size, which the style keeps at 0; the border colour needs a border.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_PopupBg, paletteColour(pal[PalModalBg]));
  ImGui::PushStyleColor(ImGuiCol_Border, paletteColour(pal[PalBorder]));
  ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, IM_COL32(0, 0, 6, 102));
  const bool shown = ImGui::BeginPopupModal(kPopupId, nullptr,
                                            ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                                ImGuiWindowFlags_NoSavedSettings);
  // Popped before the contents, so the padding and colours belong to this window and not to what
  // is drawn inside. Coming before the early return, the pops also keep the stacks level when
  // nothing is shown.
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(3);
  // EndPopup must not be called when BeginPopupModal returns false. Clearing the flag stops the
  // next frame from reopening the popup.
  if (!shown) {
    state.kit.buildPending = false;
    return;
  }

  const KitDialogInput in = kitDialogInput(state);
  const KitDialogTexts t = kitDialogTexts(in);
  // Items submitted from this index on belong to the dialog; the focus and scroll helpers at the
  // end are given it.
  const size_t firstItem = state.submittedItems.size();
  ImGuiID preferred = 0;
  const float inner = w - 2.0f * padX;
  const float gap = ImGui::GetStyle().ItemSpacing.y;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
  const FontRole titleFont{FontBold, 26.0f};
  flowText(state, titleFont, pal[PalText], t.title);
  spacer(4.0f * s);
  // Mirrors the title, its spacer and the gap after each; a change to those two lines has to be
  // repeated here.
  const float above = measureText(state, titleFont, t.title, inner).y + gap + 4.0f * s + gap;
  // At scale 1, a window height of 720, a gap of 4 and a title 26 high: 688 - 40 - 38 - 4 - 54
  // leaves 552 for the explanation when only the buttons follow.
  const float room = maxHeight - 2.0f * padY - above - gap - actionsHeight(state, t, inner);
  // The explanation may grow to at least 60 scaled pixels, even when the sum above is smaller or
  // negative.
  ImGui::SetNextWindowSizeConstraints(ImVec2(inner, 0.0f), ImVec2(inner, std::max(room, 60.0f * s)));
  ImGui::BeginChild("explain", ImVec2(inner, 0.0f), ImGuiChildFlags_AutoResizeY);
  // Has to be read between BeginChild and EndChild, where the current window is the child. The key
  // scrolling below needs it.
  ImGuiWindow* explanation = ImGui::GetCurrentWindow();
  drawExplanation(state, t);
  ImGui::EndChild();
  spacer(8.0f * s);

  if (t.downloading) {
    progressBar(state, inner, in.job.progressPercent / 100.0f);
    flowText(state, kNoteFont, pal[PalMutedText], t.progressLine);
    spacer(6.0f * s);
    ImGui::BeginDisabled(t.cancelDisabled);
    // The width is measured from the longer label, so the button keeps its size when "Cancel"
    // becomes "Stopping...".
    if (drawButton(state, t.cancelLabel, ButtonSecondary, ImVec2(buttonWidth(state, "Stopping...", false), 42.0f * s))) {
      requestStop(state.runs, state.places);
    }
    // GetItemID means the last item, so it is read before the next button is drawn.
    preferred = ImGui::GetItemID();
    ImGui::EndDisabled();
    if (!t.endNowSentence.empty()) {
      ImGui::SameLine(0.0f, 10.0f * s);
      drawEndItNow(state, "###kend", 42.0f * s);
      spacer(4.0f * s);
      flowText(state, kNoteFont, pal[PalWarningText], t.endNowSentence);
    }
  } else {
    if (t.failed) {
      colouredText(state, t.failure, pal[PalErrorText], 15.0f);
      spacer(6.0f * s);
    } else if (!t.stoppedNote.empty()) {
      flowText(state, kCaptionFont, pal[PalMutedText], t.stoppedNote);
      spacer(6.0f * s);
    }
    ImGui::BeginDisabled(t.mainDisabled);
    if (drawButton(state, t.mainLabel, ButtonPrimary, ImVec2(buttonWidth(state, "Try again", false) + 20.0f * s, 42.0f * s))) {
      // The record is looked up again at the press, as the library may have changed since the
      // dialog opened. If it is gone, no job starts. The dialog stays open either way and follows
      // the download from its next frames.
      if (const GameEntry* record = pendingRecord(state.library, state.kit.pendingBuildId)) {
        startJob(state.runs, state.kit, state.places, "kit", *record);
      }
    }
    // A disabled button is no use as the default focus, so preferred stays 0 here and "Not now"
    // takes it below.
    if (!t.mainDisabled) preferred = ImGui::GetItemID();
    ImGui::EndDisabled();
    ImGui::SameLine(0.0f, 10.0f * s);
    const bool notNow =
        drawButton(state, "Not now##kn", ButtonSecondary, ImVec2(buttonWidth(state, "Not now", false) + 12.0f * s, 42.0f * s));
    if (preferred == 0) preferred = ImGui::GetItemID();
    // Escape and the gamepad's right face button stand for "Not now" only in this branch; during a
    // download they do not dismiss the dialog here.
    if (notNow || ImGui::IsKeyPressed(ImGuiKey_Escape) || ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight)) {
      dismiss(state);
    }
  }
  ImGui::PopTextWrapPos();
  // The default focus is always a usable control; the keys scroll the explanation.
  keepFocusInDialog(state, firstItem, preferred);
  drawKeyScroll(state, firstItem, explanation);
  // Over the dialog, which stays open behind the question.
  drawQuitDialog(state);
  // Needed after a dismissal as well: closing the popup does not end the window already begun in
  // this frame.
  ImGui::EndPopup();
}
