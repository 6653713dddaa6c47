// The status bar: build counts on the left, the job on the right, the key
// hint between them when there is room.
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/engine_runs.h"
#include "engine/job_view.h"
#include "ui/kit/font_roles.h"
#include "ui/frame_rules.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/window_frame.h"

// Both sizes are the whole window's, not the bar's: the bar takes the bottom 36 scaled units, the
// height drawFrame leaves free as kStatusBarHeight, so the two numbers must change together.
void drawStatusBar(LauncherState& state, float width, float height) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetWindowPos();
  const float top = origin.y + height - 36.0f * s;
  dl->AddRectFilled(ImVec2(origin.x, top), ImVec2(origin.x + width, origin.y + height), paletteColour(pal[PalBarBg]));
  horizontalRule(dl, origin.x, origin.x + width, top, paletteColour(pal[PalBorder]));

  ImFont* countsFont = roleFont(state, kStatusCountsFont);
  const float countsSize = roleSize(state, kStatusCountsFont);
  ImFont* hintFont = roleFont(state, kStatusHintFont);
  const float hintSize = roleSize(state, kStatusHintFont);
  const BuildJobView job = buildJobView(state.runs.frameJob);
  const std::string left =
      buildCountText(refreshCounts(state.libraryCounts, state.library, state.libraryRevision));
  const std::string queue = queueText(job, jobProgress(state.runs.frameJob));
  // All three texts are measured before any is drawn, because statusBarLayout needs every width to
  // decide which fit and where they start.
  const ImVec2 leftSize = textSize(countsFont, countsSize, left);
  const ImVec2 queueSize = textSize(countsFont, countsSize, queue);
  const ImVec2 hintBox = textSize(hintFont, hintSize, kKeyHint);
  const StatusBarLayout layout = statusBarLayout(width, s, leftSize.x, queueSize.x, hintBox.x);

  // At scale 1 a text 16 high starts (36 - 16) / 2 = 10 below the bar's top; ImFloor then puts it
  // on whole pixels.
  auto centredY = [&](float textHeight) { return top + (36.0f * s - textHeight) / 2.0f; };
  dl->AddText(countsFont, countsSize, ImFloor(ImVec2(origin.x + 20.0f * s, centredY(leftSize.y))),
              paletteColour(pal[PalText]), left.c_str());
  if (layout.queueShown) {
    dl->AddText(countsFont, countsSize, ImFloor(ImVec2(origin.x + layout.queueX, centredY(queueSize.y))),
                paletteColour(pal[job.busy ? PalAccentText : PalMutedText]), queue.c_str());
  }
  // Kept for the button below, so that when both runs are stuck a click stops the request and
  // leaves the check alone.
  const bool request = requestStuck(state.runs);
  if (request || checkStuck(state.runs)) {
    // In the hint's place, which it needs more: the one way out of a run that may never end.
    const ImVec2 stuckSize = textSize(countsFont, countsSize, kStillWorking);
    // Placed from the counts' measured width, since layout.hintX was worked out for the width of
    // another text.
    const float x = origin.x + 20.0f * s + leftSize.x + 40.0f * s;
    dl->AddText(countsFont, countsSize, ImFloor(ImVec2(x, centredY(stuckSize.y))), paletteColour(pal[PalWarningText]),
                kStillWorking);
    // The text went to the draw list, which does not move the cursor, so the button has to be
    // placed by hand.
    ImGui::SetCursorScreenPos(ImVec2(x + stuckSize.x + 12.0f * s, top + 4.0f * s));
    if (drawStopRunButton(state, "##stopbar")) {
      if (request) stopRequest(state.runs);
      else stopCheck(state.runs);
    }
  } else if (layout.hintShown) {
    dl->AddText(hintFont, hintSize, ImFloor(ImVec2(origin.x + layout.hintX, centredY(hintBox.y))),
                paletteColour(pal[PalMutedText]), kKeyHint);
  }
}
