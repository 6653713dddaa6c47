// The Library page: heading, filter, tiles and the states without a grid.
#include "ui/pages/library_page.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "library/game_status.h"
#include "library/play_history.h"
#include "ui/kit/accent_palette.h"
#include "ui/kit/choosers.h"
#include "ui/kit/cover_art.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/pages/library_find.h"
#include "ui/pages/library_rules.h"
#include "ui/pages/library_order.h"
#include "ui/kit/navigation.h"
#include "ui/kit/settings_row.h"
#include "ui/kit/status_chip.h"

namespace {

// Both are in pixels at scale 1 and are multiplied by uiScale where they are used.
constexpr float kMargin = 24.0f;
constexpr float kGap = 16.0f;

// Text wrapped at the window-local x `right`.
void wrappedText(const LauncherState& state, FontRole role, PaletteEntry entry, const std::string& text, float right) {
  ImGui::PushTextWrapPos(right);
  flowText(state, role, (*state.appearance.paletteCurrent)[entry], text);
  ImGui::PopTextWrapPos();
}

// A request's line under an empty state, in the column of its message.
void statusUnderEmptyState(LauncherState& state, const std::string& key, float w) {
  const float s = state.appearance.uiScale;
  // The column is measured from the page's margin, hence the margin added to both its left edge
  // and its wrap position.
  const TextColumn column = emptyStateColumn(state, w);
  ImGui::SetCursorPosX(kMargin * s + column.left);
  ImGui::PushTextWrapPos(kMargin * s + column.left + column.width);
  requestStatusLine(state, key, requestStatusOf(state));
  ImGui::PopTextWrapPos();
}

void drawNoGames(LauncherState& state, float w) {
  const float s = state.appearance.uiScale;
  ImGui::Dummy(ImVec2(0.0f, 30.0f * s));
  ImGui::SetCursorPosX(kMargin * s);
  // No folder can be added while another request runs. The status line comes after EndDisabled, so
  // it is not dimmed along with the button.
  ImGui::BeginDisabled(requestBusy(state.runs));
  if (emptyState(state, IconLibrary, "No games added yet",
                 "Choose a folder containing your own game files to get started. Nothing is downloaded.",
                 "Add folder##empty", w)) {
    openFolderChooser(state, "loc|library_folders|--add");
  }
  ImGui::EndDisabled();
  statusUnderEmptyState(state, "l|library_folders", w);
}

// Serves two states: the first start gets a plain line of text, a failed load the warning with its
// error message. Both show the status of the same request, "l|first_scan", in their own column.
void drawUnreadable(LauncherState& state, float w, bool firstStart) {
  const float s = state.appearance.uiScale;
  if (firstStart) {
    wrappedText(state, kCaptionFont, PalMutedText,
                "First start: looking for your games and writing library.json next to the launcher.",
                kMargin * s + w);
  } else {
    emptyState(state, IconWarning, "The library could not be read", loadErrorMessage(state.library.error), "", w);
    statusUnderEmptyState(state, "l|first_scan", w);
    return;
  }
  ImGui::SetCursorPosX(kMargin * s);
  ImGui::PushTextWrapPos(kMargin * s + w);
  requestStatusLine(state, "l|first_scan", requestStatusOf(state));
  ImGui::PopTextWrapPos();
}

void drawHeading(const LauncherState& state, float w) {
  const float s = state.appearance.uiScale;
  const float right = kMargin * s + w;
  ImGui::BeginGroup();
  wrappedText(state, kPageTitleFont, PalText, "Your library", right);
  wrappedText(state, kCaptionFont, PalMutedText,
              "Your games, files and builds in one place. Open a game to continue setup or launch a build.", right);
  for (const std::string& problem : state.library.scanProblems) {
    ImGui::SetCursorPosX(kMargin * s);
    wrappedText(state, kCaptionFont, PalWarningText, problem, right);
  }
  ImGui::EndGroup();
  ImGui::Dummy(ImVec2(0.0f, 8.0f * s));
  // After the Dummy the cursor is back at the window's left edge; what follows has to start at the
  // margin again.
  ImGui::SetCursorPosX(kMargin * s);
}

// The filter and the sort never take a focus request: it goes to the selected
// tile. The sort sits beside the filter when both fit, else under it. Returns
// the first line's controls.
ImRect drawFilter(LauncherState& state, float w) {
  const float s = state.appearance.uiScale;
  // Cleared while the two controls are drawn and put back after them, so that the request is still
  // there for the tiles.
  const bool bodyFlag = state.focus.bodyFlag;
  state.focus.bodyFlag = false;
  const std::vector<std::string> filters =
      filterLabels(refreshCounts(state.libraryCounts, state.library, state.libraryRevision));
  const std::vector<std::string> sorts = librarySortLabels();
  // The control works on an int, so the filter goes through a copy. It is written back before the
  // grid is drawn, and a change shows in this same frame. Unlike the sort, it starts no request.
  int filter = state.nav.libraryFilter;
  segmentedControl(state, "filters", filters, filter, w);
  state.nav.libraryFilter = static_cast<LibraryFilter>(filter);
  // GetItemRect refers to the last item, so this has to come before anything else is drawn.
  ImRect row(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  const float sortWidth = segmentedWidth(state, sorts);
  // A filter 500 wide, the gap of 16 and a sort 300 wide need 816 at scale 1: side by side at a
  // width of 900, one under the other at 800.
  const bool besideFilter = segmentedWidth(state, filters) + kGap * s + sortWidth <= w;
  if (besideFilter) {
    ImGui::SameLine(0.0f, kGap * s);
  } else {
    // The layout adds ItemSpacing after an item by itself, so it is taken off here to leave 8
    // scaled pixels between the lines.
    ImGui::Dummy(ImVec2(0.0f, 8.0f * s - ImGui::GetStyle().ItemSpacing.y));
    ImGui::SetCursorPosX(kMargin * s);
  }
  // The stored preference is the sort's one source: `chosen` is read from it anew each frame, so
  // another segment stays marked only once the library's preference has changed.
  const LibrarySort stored = librarySortFrom(state.library.librarySortPreference);
  int chosen = static_cast<int>(stored);
  if (segmentedControl(state, "sort", sorts, chosen, std::min(sortWidth, w)) && chosen != static_cast<int>(stored)) {
    startRequest(state.runs, preferenceRequest(state.places, "library_sort", librarySortValue(static_cast<LibrarySort>(chosen))));
  }
  // Beside the filter, the sort belongs to the returned line and the find chip has to keep clear
  // of it. On a line of its own it leaves the room next to the filter free.
  if (besideFilter) row.Max.x = ImGui::GetItemRectMax().x;
  state.focus.bodyFlag = bodyFlag;
  // Only a failure gets a line here; a change that is running or done does not push the tiles
  // down.
  if (state.runs.failedRequestKey == "l|library_sort") {
    ImGui::SetCursorPosX(kMargin * s);
    requestStatusLine(state, "l|library_sort", requestStatusOf(state));
  }
  ImGui::Dummy(ImVec2(0.0f, 16.0f * s));
  return row;
}

// In screen pixels with the scale already applied; one size serves the whole grid, so rows are
// evenly spaced.
struct TileSize {
  float width = 0.0f;
  float height = 0.0f;
};

// Submits one tile at the cursor: first its button, with focus and selection, then the drawing if
// it is in view. `j` is the game's index in the library, not its place in the grid, so a tile
// keeps its ImGui id when the filter or the sort changes.
void drawTile(LauncherState& state, int j, TileSize tile, const BuildJobView& job, float percent,
              const PlayClock& now) {
  const float s = state.appearance.uiScale;
  GameEntry& game = state.library.games[static_cast<size_t>(j)];

  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 q(p.x + tile.width, p.y + tile.height);
  // While a request waits, only the selected game's tile may take it.
  FocusRequest& focus = state.focus;
  const bool bodyFlag = focus.bodyFlag;
  if (focus.state == FocusState::FirstItem && focus.stamp < ImGui::GetFrameCount() && j != state.nav.selectedIndex) {
    focus.bodyFlag = false;
  }
  // ImGui's own focus mark is made transparent, because drawFocusRing draws the ring at the end.
  ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
  // An invisible button is left out of keyboard and controller navigation unless EnableNav is
  // given; without it the arrows could not reach a tile.
  const bool pressed = ImGui::InvisibleButton(("card" + std::to_string(j)).c_str(), ImVec2(tile.width, tile.height),
                                              ImGuiButtonFlags_EnableNav);
  ImGui::PopStyleColor();
  registerItem(state, "tile " + game.id);
  focus.bodyFlag = bodyFlag;
  const bool focused = ImGui::IsItemFocused();
  // The selection follows keyboard and controller moves, not the mouse.
  if (focused && ImGui::GetCurrentContext()->NavCursorVisible && focus.state != FocusState::FirstItem) {
    state.nav.selectedIndex = j;
  }

  if (pressed) {
    state.nav.selectedIndex = j;
    goToPage(state, PageDetails);
  }
  // A tile scrolled out of view keeps its item, for navigation, but costs no drawing.
  if (!ImGui::IsItemVisible()) return;
  // The palette depends on the game's id. `pal` refers into `accent`, which therefore has to live
  // until the drawing is done.
  const ScopedPalette accent(state, accentPalette(*state.appearance.paletteBase, game.id));
  const Palette& pal = accent.palette;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 a = ImFloor(p), b = ImFloor(q);
  dl->AddRectFilled(a, b, paletteColour(pal[PalCardBg]), 6.0f * s);
  dl->AddRect(a, b, paletteColour(pal[focused || ImGui::IsItemHovered() ? PalAccentText : PalBorder]), 6.0f * s,
              ImDrawFlags_None, 1.0f * s);
  // One pixel inside the frame, so that art and text cannot paint over the border. The rectangle
  // is cut with the one in force, which keeps a half-scrolled tile within the view.
  dl->PushClipRect(ImVec2(p.x + 1.0f, p.y + 1.0f), ImVec2(q.x - 1.0f, q.y - 1.0f), true);
  // The size is that of the art box below: 18 off each side, and 60 high from 12 to 72. Tiles out
  // of view have returned already, so their covers are not asked for here.
  loadCover(state, game, ImVec2(tile.width - 36.0f * s, 60.0f * s));
  drawTileArt(state, dl, ImVec2(p.x + 18.0f * s, p.y + 12.0f * s), ImVec2(q.x - 18.0f * s, p.y + 72.0f * s), game,
              game.colourFraction);
  const float textWidth = tile.width - 36.0f * s;
  const std::string title = ellipsizeWrapped(game.title, textWidth, roleFont(state, kTileTitleFont),
                                             roleSize(state, kTileTitleFont), kTileTitleLines);
  drawText(state, kTileTitleFont, ImVec2(p.x + 18.0f * s, p.y + 80.0f * s), pal[PalText], title, textWidth);
  // The status, the caption and the bar are placed from the bottom edge, so they line up along a
  // row whatever the length of the titles.
  drawStatus(state, dl, ImFloor(ImVec2(p.x + 18.0f * s, q.y - 56.0f * s)), game, 14.0f * s);

  const auto label = playabilityLabel(game.details().playability, pal, *state.appearance.paletteBase);
  constexpr FontRole kTileCaptionFont{FontRegular, 13.0f};
  std::string caption = tileLastPlayed(game, now);
  // The compatibility stands in when there is no last played text.
  if (caption.empty()) caption = "Compatibility: " + (label ? label->text : std::string("Not recorded"));
  const std::string compatibility =
      ellipsizeLeft(caption, textWidth, roleFont(state, kTileCaptionFont), roleSize(state, kTileCaptionFont));
  drawText(state, kTileCaptionFont, ImVec2(p.x + 18.0f * s, q.y - 30.0f * s), pal[PalMutedText], compatibility);
  if (isBuildingNow(game, job)) {
    // With 200 pixels of text width and a fraction of 0.25 the bar is 50 long.
    const float fill = textWidth * tileProgressFraction(percent);
    dl->AddRectFilled(ImVec2(p.x + 18.0f * s, q.y - 8.0f * s), ImVec2(p.x + 18.0f * s + fill, q.y - 5.0f * s),
                      paletteColour(pal[PalAccent]), 2.0f * s);
  }
  // The ring is drawn after the tile's clip is gone, so it is not cut off at the frame.
  dl->PopClipRect();
  drawFocusRing(state, p, q, 6.0f * s);
}

// The rows in and near the view; the rest of the grid is only room, so a
// frame costs the same at any library size.
void drawGrid(LauncherState& state, float w) {
  const float s = state.appearance.uiScale;
  const int c = gridColumns(w, s);
  TileSize tile;
  // The gaps lie between the columns only: 900 wide with 4 columns at scale 1 gives (900 - 48) / 4
  // = 213.
  tile.width = (w - static_cast<float>(c - 1) * kGap * s) / static_cast<float>(c);
  ImFont* titleFont = roleFont(state, kTileTitleFont);
  const float titleSize = roleSize(state, kTileTitleFont);
  const float textWidth = tile.width - 36.0f * s;
  LibraryGridFacts& facts = state.libraryGrid;
  refreshGridOrder(facts, state.library, state.libraryRevision, state.nav.libraryFilter,
                   librarySortFrom(state.library.librarySortPreference));
  // The longest title sets the height of all tiles. With a font size of 20 at scale 1, three lines
  // give 60 + 160 = 220, while a single line falls back to the minimum of 42 and gives 202.
  refreshTitleLines(facts, state.library, state.libraryRevision, textWidth, titleSize, [&](const std::string& title) {
    return wrappedLineCount(title, textWidth, titleFont, titleSize, kTileTitleLines);
  });
  // A line of wrapped text is as high as the font's size.
  tile.height = std::max(42.0f * s, static_cast<float>(facts.titleLines) * titleSize) + 160.0f * s;

  const std::vector<size_t>& shown = facts.shown;
  // The selection is brought in line with the filter first, since findByTyping compares its match
  // with it and may then move it. Both need the order refreshed above.
  state.nav.selectedIndex = selectionForFilter(state.library.games, shown, state.nav.selectedIndex, state.nav.libraryFilter);
  findByTyping(state, shown);
  if (shown.empty()) {
    ImGui::SetCursorPosX(kMargin * s);
    emptyState(state, IconLibrary, "No games here", emptyGridMessage(state.nav.libraryFilter), "", w);
    return;
  }
  // The job, its percentage and the clock are read once, so all tiles of a frame agree.
  const BuildJobView job = buildJobView(state.runs.frameJob);
  const float percent = state.runs.frameJob.record.progressPercent;
  const PlayClock now = playClockNow();

  const ImGuiContext& g = *ImGui::GetCurrentContext();
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  GridView view;
  // Rounded up: 10 games in 4 columns give (10 + 3) / 4 = 3 rows.
  view.rows = static_cast<int>((shown.size() + static_cast<size_t>(c) - 1) / static_cast<size_t>(c));
  // Screen coordinates, as are the clip rectangle's edges, so the row's top moves with the
  // scrolling and the two can be compared.
  view.rowTop = ImGui::GetCursorScreenPos().y;
  view.rowStep = tile.height + kGap * s;
  view.viewTop = window->ClipRect.Min.y;
  view.viewBottom = window->ClipRect.Max.y;
  // A negative index turns into a huge value here and fails the bounds test, which leaves no
  // selected row.
  const size_t selected = static_cast<size_t>(state.nav.selectedIndex);
  if (selected < facts.place.size() && facts.place[selected] >= 0) view.selectedRow = facts.place[selected] / c;
  // The target rows have to be submitted in the very frame of the key press, because ImGui looks
  // for the next focus among the submitted items. Repeats count too, for a key held down.
  for (ImGuiKey key : {ImGuiKey_PageUp, ImGuiKey_PageDown, ImGuiKey_Home, ImGuiKey_End}) {
    view.paging = view.paging || ImGui::IsKeyPressed(key, true);
  }
  // While ImGui weighs the targets of a move, the rows in the region it searches are submitted as
  // well.
  if (g.NavMoveScoringItems) {
    view.extraTop = g.NavScoringNoClipRect.Min.y;
    view.extraBottom = g.NavScoringNoClipRect.Max.y;
  }
  // Taken from the window and its scroll, not from the cursor, so that rows placed one by one
  // share the same left edge.
  const float left = window->Pos.x - window->Scroll.x + kMargin * s;
  const std::vector<int> rows = rowsToSubmit(view);
  for (int row : rows) {
    // The rows may have holes between them, so each is placed by its number and not after the one
    // before.
    ImGui::SetCursorScreenPos(ImVec2(left, view.rowTop + static_cast<float>(row) * view.rowStep));
    const size_t first = static_cast<size_t>(row) * static_cast<size_t>(c);
    // The last row may be short: with 10 games in 4 columns it holds places 8 and 9.
    for (size_t k = first; k < std::min(first + static_cast<size_t>(c), shown.size()); ++k) {
      if (k > first) ImGui::SameLine(0.0f, kGap * s);
      drawTile(state, static_cast<int>(shown[k]), tile, job, percent, now);
    }
  }
  // The page is as long as the whole grid, and goes on below its last row.
  if (rows.empty() || rows.back() != view.rows - 1) {
    // ImGui derives the scroll range from the items it is given. An empty item in the last row's
    // place keeps the range, and the position of what follows, as if all rows were there.
    ImGui::SetCursorScreenPos(ImVec2(left, view.rowTop + static_cast<float>(view.rows - 1) * view.rowStep));
    ImGui::Dummy(ImVec2(tile.width, tile.height));
  }
}

}  // namespace

// The order of the calls matters: the filter is drawn before the grid that uses it, and the chip
// after the grid, where findByTyping takes the keys, so a key shows in the frame it is typed. The
// states without a grid return early and take no typed keys.
void drawLibraryPage(LauncherState& state) {
  const float s = state.appearance.uiScale;
  ImGui::SetCursorPos(ImVec2(kMargin * s, 22.0f * s));
  // Leaves a right margin equal to the left one; the minimum keeps the widths worked out from it
  // positive in a very narrow window.
  const float w = std::max(ImGui::GetContentRegionAvail().x - kMargin * s, 80.0f * s);
  switch (libraryBlock(state.library, requestBusy(state.runs) ? state.runs.currentRequestKey : std::string())) {
    case LibraryBlock::NoGames: drawNoGames(state, w); return;
    case LibraryBlock::FirstStart: drawUnreadable(state, w, true); return;
    case LibraryBlock::LoadError: drawUnreadable(state, w, false); return;
    case LibraryBlock::Grid: break;
  }
  drawHeading(state, w);
  const ImRect filterRow = drawFilter(state, w);
  drawGrid(state, w);
  // The chip ends at the same right edge as the grid, converted here from window to screen
  // coordinates.
  drawFindChip(state, filterRow, ImGui::GetWindowPos().x + kMargin * s + w);
  if (state.library.unofficialEnabled && !state.library.unofficialProjects.empty()) drawUnofficialGroup(state, w);
}
