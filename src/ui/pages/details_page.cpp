// The Details page: the column, and the order of its parts.
#include "ui/pages/details_page.h"

#include <algorithm>

#include "engine/engine_runs.h"
#include "engine/job_view.h"
#include "ui/pages/add_game.h"
#include "ui/pages/details_parts.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"
#include "ui/pages/settings_view.h"


// Turns the decision made in the rules into its effect. Build starts the job and then moves to the
// Details page, where its progress is shown; Play starts the job and leaves the current page as it
// is.
void runDetailsAction(LauncherState& state, const GameEntry& game, DetailsAction action) {
  switch (action) {
    case DetailsAction::AddGame: openAddGame(state, game); break;
    case DetailsAction::Build:
      startJob(state.runs, state.kit, state.places, "build", game);
      goToPage(state, PageDetails);
      break;
    case DetailsAction::ShowDetails: goToPage(state, PageDetails); break;
    case DetailsAction::Play: startJob(state.runs, state.kit, state.places, "play", game); break;
    case DetailsAction::ShowFiles: goToPage(state, PageFiles); break;
    case DetailsAction::None: break;
  }
}

void drawNoSelection(LauncherState& state) {
  const float s = state.appearance.uiScale;
  const float avail = ImGui::GetContentRegionAvail().x;
  const float m = std::min(avail - 48.0f * s, 760.0f * s);
  // Centres the block but keeps a left margin of at least 24: at scale 1, 1200 available gives a
  // width of 760 and a margin of 220, while 500 gives 452 and 24.
  ImGui::SetCursorPos(ImVec2(std::max((avail - m) / 2.0f, 24.0f * s), 14.0f * s));
  ImGui::BeginGroup();
  ImGui::Dummy(ImVec2(0.0f, 30.0f * s));
  emptyState(state, IconLibrary, "No game selected", "Choose a game in the Library first.", "", m);
  ImGui::EndGroup();
}

void drawDetailsPage(LauncherState& state) {
  auto& games = state.library.games;
  // The index is tested for a negative value before the cast to an unsigned type, then against the
  // list size, so an index past the end of the list also shows the empty state.
  if (state.nav.selectedIndex < 0 || static_cast<size_t>(state.nav.selectedIndex) >= games.size()) {
    drawNoSelection(state);
    return;
  }
  GameEntry& game = games[static_cast<size_t>(state.nav.selectedIndex)];
  const JobView& job = state.runs.frameJob;
  const float s = state.appearance.uiScale;
  const float avail = ImGui::GetContentRegionAvail().x;
  const float c = std::min(avail - 48.0f * s, 1100.0f * s);
  ImGui::SetCursorPos(ImVec2(std::max((avail - c) / 2.0f, 24.0f * s), 14.0f * s));
  ImGui::BeginGroup();
  // Every part reads the same copy of the job, taken once under its lock.
  drawHeaderCard(state, game, job, c);
  if (showsBuildSection(game, job)) {
    drawBuildAndPlay(state, game, job, c);
    // The log belongs to the job, not to the game on show, so it is drawn only when the job
    // targets this game or one of its children and has lines to show.
    if (isJobTarget(game, job) && job.lineCount > 0) drawLogCard(state, job, c);
  }
  drawFactCards(state, game, c);
  ImGui::BeginGroup();
  drawSettingsView(state, game.id, c);
  ImGui::EndGroup();
  ImGui::EndGroup();
}
