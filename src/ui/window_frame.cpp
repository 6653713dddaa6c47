// The window frame, in the order it draws: header, main menu, the navigation
// page or the body, status bar, Back key; then the frame's last steps.
#include "ui/window_frame.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/engine_runs.h"
#include "ui/pages/add_game.h"
#include "ui/kit/choosers.h"
#include "ui/pages/details_page.h"
#include "ui/pages/files_page.h"
#include "ui/kit/font_roles.h"
#include "ui/frame_rules.h"
#include "ui/kit/key_scroll.h"
#include "ui/kit/kit.h"
#include "ui/pages/kit_dialog.h"
#include "ui/launcher_state.h"
#include "ui/pages/library_page.h"
#include "ui/pages/quit_dialog.h"
#include "ui/kit/navigation.h"
#include "ui/pages/settings_page.h"

namespace {

// These sizes are unscaled, and each use multiplies them by uiScale. The header's height also
// places the main menu, the navigation page and the body.
constexpr float kHeaderHeight = 64.0f;
constexpr float kHeaderButtonTop = 13.0f;
constexpr float kHeaderButtonHeight = 38.0f;
// Must equal the 36 that drawStatusBar uses, or the body overlaps the bar or leaves a gap above
// it.
constexpr float kStatusBarHeight = 36.0f;
constexpr float kNarrowWidth = 600.0f;

// Works inwards from both ends: the back button pushes titleX right, the menu and add buttons pull
// titleEnd left, and the title gets what remains. menuPressed is handed back because drawMainMenu
// opens the popup.
void drawHeader(LauncherState& state, float width, bool& menuPressed) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetWindowPos();
  dl->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + kHeaderHeight * s), paletteColour(pal[PalBarBg]));
  // One pixel above the header's lower edge, because drawNavigationPage fills from exactly that
  // edge and would paint over a rule placed on it.
  horizontalRule(dl, origin.x, origin.x + width, origin.y + kHeaderHeight * s - 1.0f, paletteColour(pal[PalBorder]));

  const HeaderView view = headerView(state.nav.page, state.nav.sidebarPage, state.nav.sidebarCollapsed);
  const ImVec2 buttonSize(0.0f, kHeaderButtonHeight * s);
  float titleX = 20.0f * s;
  if (view.backButton) {
    ImGui::SetCursorScreenPos(ImVec2(origin.x + 20.0f * s, origin.y + kHeaderButtonTop * s));
    bool back = drawButton(state, "Library##back", ButtonQuiet, buttonSize, IconBack);
    headerFocusFallback(state);
    // Reads the size of the last submitted item, so no other widget may come between the back
    // button and this line.
    titleX += ImGui::GetItemRectSize().x + 16.0f * s;
    if (back) goToPage(state, PageLibrary);
  }

  // Measured before drawing, since the button is placed from the right. At scale 1, a window 1000
  // wide and a button 100 wide give menuX 880 and titleEnd 864.
  const float menuWidth = buttonWidth(state, "Menu", view.menuIcon);
  const float menuX = width - 20.0f * s - menuWidth;
  ImGui::SetCursorScreenPos(ImVec2(origin.x + menuX, origin.y + kHeaderButtonTop * s));
  menuPressed = drawButton(state, "Menu##mainmenu", ButtonQuiet, buttonSize, view.menuIcon ? IconMenu : IconNone);
  headerFocusFallback(state);

  float titleEnd = menuX - 16.0f * s;
  if (view.addButton) {
    const float addX = menuX - 8.0f * s - buttonWidth(state, view.addLabel, true);
    ImGui::SetCursorScreenPos(ImVec2(origin.x + addX, origin.y + kHeaderButtonTop * s));
    // A disabled button is still submitted, so the title's room does not change when a job starts
    // or ends.
    ImGui::BeginDisabled(requestBusy(state.runs) || state.runs.frameJob.busy);
    if (drawButton(state, view.addLabel, ButtonPrimary, buttonSize, IconPlus)) {
      openFolderChooser(state, "loc|library_folders|--add");
    }
    ImGui::EndDisabled();
    titleEnd = addX - 16.0f * s;
  }

  ImFont* font = roleFont(state, kHeaderTitleFont);
  const float size = roleSize(state, kHeaderTitleFont);
  // In a narrow window the buttons can push titleEnd left of titleX; the title then gets width 0
  // and not a negative one.
  const std::string title = ellipsizeLeft(view.title, std::max(titleEnd - titleX, 0.0f), font, size);
  const float y = (kHeaderHeight * s - textSize(font, size, title).y) / 2.0f;
  dl->AddText(font, size, ImFloor(ImVec2(origin.x + titleX, origin.y + y)), paletteColour(pal[PalText]),
              title.data(), title.data() + title.size());
}

// Runs every frame, because an ImGui popup stays open only while BeginPopup is called for it.
// OpenPopup and BeginPopup must both be called from the same window, since the name is hashed with
// that window's id.
void drawMainMenu(LauncherState& state, float width, bool menuPressed) {
  const float s = state.appearance.uiScale;
  const bool menuKey = ImGui::IsKeyPressed(ImGuiKey_F10, true) || ImGui::IsKeyPressed(ImGuiKey_GamepadStart, true);
  // The keys need the modal check because IsKeyPressed answers whichever window has the focus; a
  // button beneath a modal gets no click.
  if (menuPressed || (menuKey && !modalShown(state))) ImGui::OpenPopup("mainmenu");
  const ImVec2 origin = ImGui::GetWindowPos();
  // The pivot (1, 0) makes this point the menu's top right corner, so the menu grows leftwards
  // from the 20 unit margin.
  ImGui::SetNextWindowPos(ImVec2(origin.x + width - 20.0f * s, origin.y + kHeaderHeight * s - 4.0f * s),
                          ImGuiCond_Always, ImVec2(1.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f * s, 8.0f * s));
  const bool open = ImGui::BeginPopup("mainmenu");
  // Popped before the early return, so that push and pop balance when the menu is closed too.
  ImGui::PopStyleVar();
  if (!open) return;
  ImGui::PushFont(state.appearance.fonts[FontRegular], 17.0f * s);
  ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.0f, 0.5f));
  for (const NavigationEntry& entry : kNavigationEntries) {
    bool chosen = ImGui::Selectable(entry.label, entry.page == PageLibrary && state.nav.page == PageLibrary, 0,
                                    ImVec2(220.0f * s, 36.0f * s));
    registerItem(state, entry.label);
    if (chosen) {
      goToPage(state, entry.page);
      ImGui::CloseCurrentPopup();
    }
  }
  ImGui::PopStyleVar();
  ImGui::PopFont();
  ImGui::EndPopup();
}

void drawNavigationPage(LauncherState& state, float width, float bodyHeight) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 top(ImGui::GetWindowPos().x, ImGui::GetWindowPos().y + kHeaderHeight * s);
  // Drawn into the parent's list before the child begins, so it lies behind the entries; the child
  // itself has no background.
  ImGui::GetWindowDrawList()->AddRectFilled(top, ImVec2(top.x + width, top.y + bodyHeight),
                                            paletteColour(pal[PalSidebarBg]));
  ImGui::SetCursorScreenPos(top);
  // With NavFlattened, keyboard and gamepad navigation passes between the header's buttons and
  // these entries as if they shared one window.
  ImGui::BeginChild("sidebar", ImVec2(width, bodyHeight), ImGuiChildFlags_NavFlattened,
                    ImGuiWindowFlags_NoBackground);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImFont* font = state.appearance.fonts[FontRegular];
  const float fontSize = 17.0f * s;
  // Inside the child the window position is already below the header. At scale 1 and width 400 an
  // entry spans x 8 to 392, and the next one starts 42 lower.
  ImVec2 p(ImGui::GetWindowPos().x + 8.0f * s, ImGui::GetWindowPos().y + 8.0f * s);
  for (const NavigationEntry& entry : kNavigationEntries) {
    const ImVec2 q(p.x + width - 16.0f * s, p.y + 40.0f * s);
    ImGui::SetCursorScreenPos(p);
    ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
    bool pressed = ImGui::InvisibleButton((std::string("##sb_") + entry.label).c_str(), ImVec2(q.x - p.x, q.y - p.y),
                                          ImGuiButtonFlags_EnableNav);
    ImGui::PopStyleColor();
    // Taken straight after the button, while it is still the last item; handleBackKey looks these
    // ids up later in the same frame.
    state.sidebarEntryIds.push_back(ImGui::GetItemID());
    registerItem(state, entry.label);
    // The Details page counts as part of the Library, so that entry stays marked while a game is
    // open.
    const bool current = state.nav.page == entry.page || (state.nav.page == PageDetails && entry.page == PageLibrary);
    if (current || ImGui::IsItemHovered()) {
      dl->AddRectFilled(p, q, paletteColour(pal[current ? PalSecondaryHover : PalSecondary]), 6.0f * s);
    }
    const ImU32 ink = paletteColour(pal[PalText]);
    const float mid = (p.y + q.y) / 2.0f;
    drawIcon(dl, ImVec2(p.x + 12.0f * s + 9.0f * s, mid), 18.0f * s, entry.icon, ink);
    const float labelHeight = textSize(font, fontSize, entry.label).y;
    dl->AddText(font, fontSize, ImFloor(ImVec2(p.x + 12.0f * s + 18.0f * s + 12.0f * s, mid - labelHeight / 2.0f)),
                ink, entry.label);
    drawFocusRing(state, p, q, 6.0f * s);
    if (pressed) goToPage(state, entry.page);
    p.y = q.y + 2.0f * s;
  }
  ImGui::EndChild();
}

void drawBody(LauncherState& state, float width, float bodyHeight) {
  const float s = state.appearance.uiScale;
  ImGui::SetCursorScreenPos(ImVec2(ImGui::GetWindowPos().x, ImGui::GetWindowPos().y + kHeaderHeight * s));
  ImGui::BeginChild("body", ImVec2(width, bodyHeight), ImGuiChildFlags_NavFlattened, ImGuiWindowFlags_NoBackground);
  // A page opens at its top, not at the scroll the last page left.
  if (state.nav.bodyPage != state.nav.page) ImGui::SetScrollY(0.0f);
  // Updated only after the comparison above, so the scroll is reset once per page change and then
  // left to the user.
  state.nav.bodyPage = state.nav.page;
  // Comes after the reset so that a capture's own offset wins. The offset is unscaled, and a
  // negative one means none was asked for.
  if (state.runs.captureMode && state.scrollOffset >= 0.0f) ImGui::SetScrollY(state.scrollOffset * s);
  // The header has already added its items, so this index tells drawKeyScroll where the page's own
  // begin.
  const size_t firstItem = state.submittedItems.size();
  // Raised only around the page's drawing; it must be lowered before anything outside the page is
  // drawn.
  state.focus.bodyFlag = true;
  switch (state.nav.page) {
    case PageLibrary: drawLibraryPage(state); break;
    case PageDetails: drawDetailsPage(state); break;
    case PageFiles: drawFilesPage(state); break;
    case PageAbout: drawAboutPage(state); break;
    // Settings, and any other page number.
    default: drawSettingsPage(state); break;
  }
  state.focus.bodyFlag = false;
  ImGui::Dummy(ImVec2(0.0f, 16.0f * s));
  // Runs before EndChild, while the body is still the current window, and stays off while a modal
  // or popup is up.
  if (!modalShown(state) && !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) drawKeyScroll(state, firstItem);
  ImGui::EndChild();
}

// The ids are this frame's, so the list is empty and the answer false when the navigation page was
// not drawn. NavId 0 means that nothing is focused.
bool navigationOnSidebarEntry(const LauncherState& state) {
  const ImGuiID nav = ImGui::GetCurrentContext()->NavId;
  return nav != 0 && std::find(state.sidebarEntryIds.begin(), state.sidebarEntryIds.end(), nav) !=
                         state.sidebarEntryIds.end();
}

void handleBackKey(LauncherState& state) {
  // popupWasOpen holds the state at the end of the last frame. A popup that this Escape press has
  // just closed no longer counts as open, and without the flag the same press would also leave the
  // page.
  const bool blocked = state.popupWasOpen || state.addGame.drawerOpen ||
                       ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) || itemActiveNowOrLastFrame() ||
                       navigationOnSidebarEntry(state) || state.nav.sidebarPage ||
                       state.controllerTest.stoppedWithEscape;
  if (blocked) return;
  if (ImGui::IsKeyPressed(ImGuiKey_Escape, true) || ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight, true)) {
    goToPage(state, PageLibrary);
  }
}

}  // namespace

void drawFrame(LauncherState& state, float frameTime) {
  (void)frameTime;
  const float s = state.appearance.uiScale;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  state.nav.sidebarCollapsed = kNarrowWidth * s > display.x;
  navigationStartOfFrame(state, state.framesDrawn);
  // Both lists are refilled while drawing, so they must be emptied before the first widget;
  // otherwise the last frame's ids would remain.
  clearItems(state);
  state.sidebarEntryIds.clear();

  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), display,
                                                paletteColour((*state.appearance.paletteCurrent)[PalBackground]));
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(display);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::Begin("root", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::PopStyleVar();
  // A display 720 high at scale 1 leaves 720 - 64 - 36 = 620. A window shorter than the two bars
  // gives 0.
  const float bodyHeight = std::max(display.y - kHeaderHeight * s - kStatusBarHeight * s, 0.0f);
  bool menuPressed = false;
  drawHeader(state, display.x, menuPressed);
  drawMainMenu(state, display.x, menuPressed);
  if (state.nav.sidebarPage) drawNavigationPage(state, display.x, bodyHeight);
  else drawBody(state, display.x, bodyHeight);
  drawStatusBar(state, display.x, display.y);
  // Must follow the navigation page, which fills the ids it checks.
  handleBackKey(state);
  ImGui::End();

  // Opened from the drawer, the kit dialog is drawn inside it, so the drawer stays.
  drawAddGame(state);
  if (!state.addGame.drawerOpen) drawKitDialog(state);
  // Otherwise drawn inside the drawer's or the kit dialog's popup, which it must not close.
  if (!state.addGame.drawerOpen && !state.kit.buildPending) drawQuitDialog(state);

  // Read after every dialog has had its turn, for handleBackKey in the next frame.
  state.popupWasOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
  drawMessageBubble(state, display.x, display.y);
  navigationEndOfFrame(state);
  // Counted last, so navigationStartOfFrame gets the number of frames finished before this one.
  ++state.framesDrawn;
}
