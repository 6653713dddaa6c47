/*
 * Turns key presses into a short search text, moves the Library's selection to the matching game
 * and draws the text as a chip. findByTyping translates the frame's key events with findCharacter,
 * feeds them to typeIntoFind and looks the result up with findByTitle. The text lives in
 * state.nav.libraryFind together with the time of its last key; it runs out by the clock, so both
 * functions read it through typedText and not directly.
 */
#include "ui/pages/library_find.h"

#include <algorithm>
#include <string>

#include "ui/kit/focus_request.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/pages/library_order.h"

namespace {

struct KeyCharacter {
  ImGuiKey key;
  char plain;
  char shifted;
};
// Keys whose characters follow no run in ImGui's key enum; the keypad ones give the same character
// with and without Shift.
constexpr KeyCharacter kPunctuation[] = {
    {ImGuiKey_Space, ' ', ' '},        {ImGuiKey_Apostrophe, '\'', '"'},  {ImGuiKey_Comma, ',', '<'},
    {ImGuiKey_Minus, '-', '_'},        {ImGuiKey_Period, '.', '>'},       {ImGuiKey_Slash, '/', '?'},
    {ImGuiKey_Semicolon, ';', ':'},    {ImGuiKey_Equal, '=', '+'},        {ImGuiKey_LeftBracket, '[', '{'},
    {ImGuiKey_Backslash, '\\', '|'},   {ImGuiKey_RightBracket, ']', '}'}, {ImGuiKey_GraveAccent, '`', '~'},
    {ImGuiKey_KeypadDecimal, '.', '.'}, {ImGuiKey_KeypadDivide, '/', '/'}, {ImGuiKey_KeypadMultiply, '*', '*'},
    {ImGuiKey_KeypadSubtract, '-', '-'}, {ImGuiKey_KeypadAdd, '+', '+'},  {ImGuiKey_KeypadEqual, '=', '='},
};
// Indexed by the digit, so it starts with the character of 0: Shift and 2 give '@', at index 2.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// True while an item is active (a text field being edited, for one), a popup is open or the
// add-game drawer is out.
bool blocked(const LauncherState& state) {
  return ImGui::IsAnyItemActive() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) || state.addGame.drawerOpen;
}

}  // namespace

// Letters and digits are worked out from their distance to the first key of their run: C is two
// after A, so it gives 'c', or 'C' with Shift. This relies on ImGui numbering these keys in
// sequence.
char findCharacter(ImGuiKey key, bool shift) {
  if (key >= ImGuiKey_A && key <= ImGuiKey_Z) return static_cast<char>((shift ? 'A' : 'a') + (key - ImGuiKey_A));
  if (key >= ImGuiKey_0 && key <= ImGuiKey_9) return shift ? kShiftedDigits[key - ImGuiKey_0] : static_cast<char>('0' + (key - ImGuiKey_0));
  if (key >= ImGuiKey_Keypad0 && key <= ImGuiKey_Keypad9) return static_cast<char>('0' + (key - ImGuiKey_Keypad0));
  if (key == ImGuiKey_Backspace) return kFindBackspace;
  for (const KeyCharacter& k : kPunctuation) {
    if (k.key == key) return shift ? k.shifted : k.plain;
  }
  return 0;
}

void findByTyping(LauncherState& state, const std::vector<size_t>& order) {
  TypeToFind& find = state.nav.libraryFind;
  const ImGuiIO& io = ImGui::GetIO();
  if (blocked(state)) {
    // The keys belong to what is open now; the find does not outlast it.
    find = {};
    return;
  }
  // A shortcut is not text. The find is left as it stands and goes on if the next plain key comes
  // before its pause ends.
  if (io.KeyCtrl || io.KeyAlt || io.KeySuper) return;
  if (ImGui::IsKeyPressed(ImGuiKey_Escape, false) || ImGui::IsKeyPressed(ImGuiKey_Enter, false) ||
      ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false)) {
    // Enter presses the tile as ever.
    find = {};
    return;
  }
  const double now = ImGui::GetTime();
  bool typed = false;
  // The keys of this frame in the order they came: a fast typist's keys can share a frame.
  for (const ImGuiInputEvent& event : ImGui::GetCurrentContext()->InputEventsTrail) {
    // The trail also holds key releases and other kinds of input. Shift is the frame's own state,
    // applied alike to all keys that share the frame.
    if (event.Type != ImGuiInputEventType_Key || !event.Key.Down) continue;
    const char c = findCharacter(event.Key.Key, io.KeyShift);
    if (c != 0 && typeIntoFind(find, c, now)) typed = true;
  }
  const double endsIn = findEndsIn(find, now);
  if (endsIn >= 0.0) {
    // Held before the next frame's navigation sees it; given back once the find ends.
    ImGui::SetKeyOwner(ImGuiKey_Space, ImGui::GetID("##find"));
    // The chip goes when the pause ends.
    state.frameAskIn = std::min(state.frameAskIn, endsIn);
  }
  // Without a new key the selection is left alone, so an arrow move made while the text still
  // stands is not pulled back to the match.
  if (!typed) return;
  const int found = findByTitle(state.library.games, order, state.nav.libraryFilter, typedText(find, now));
  // With no match (also after Backspace has emptied the text) the selection stays, and a match
  // already selected asks for no focus.
  if (found < 0 || found == state.nav.selectedIndex) return;
  state.nav.selectedIndex = found;
  // The found tile takes the keyboard focus next frame, with its ring shown.
  makeFocusRequest(state.focus, ImGui::GetFrameCount(), true);
}

void drawFindChip(LauncherState& state, const ImRect& row, float right) {
  const std::string text = typedText(state.nav.libraryFind, ImGui::GetTime());
  if (text.empty()) return;
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  constexpr FontRole kLabelFont{FontRegular, 14.0f};
  constexpr FontRole kTextFont{FontSemiBold, 14.0f};
  const float pad = 12.0f * s, gap = 6.0f * s, height = 28.0f * s;
  const char* label = "Find";
  const float labelWidth = measureText(state, kLabelFont, label).x;
  // What is left for the quoted text between the controls and the right edge. At scale 1, with the
  // row ending at 400, `right` at 900 and a label 26 wide: 500 - 16 - 24 - 26 - 6 = 428.
  const float room = right - row.Max.x - 16.0f * s - 2.0f * pad - labelWidth - gap;
  // The quotes show a space typed last; what no longer fits goes from the left.
  const std::string shown =
      "\"" + ellipsizeLeft(text, std::max(room - measureText(state, kTextFont, "\"\"").x, 0.0f), roleFont(state, kTextFont),
                           roleSize(state, kTextFont)) + "\"";
  const ImVec2 textSize = measureText(state, kTextFont, shown);
  const float width = 2.0f * pad + labelWidth + gap + textSize.x;
  // Anchored at its right edge, so the chip grows to the left as the text gets longer.
  const ImVec2 a(right - width, ImFloor(row.GetCenter().y - height / 2.0f));
  const ImVec2 b(right, a.y + height);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(a, b, paletteColour(pal[PalCardBg]), height / 2.0f);
  dl->AddRect(a, b, paletteColour(pal[PalAccentText]), height / 2.0f, ImDrawFlags_None, 1.0f * s);
  const float labelTop = a.y + (height - measureText(state, kLabelFont, label).y) / 2.0f;
  drawText(state, kLabelFont, ImVec2(a.x + pad, labelTop), pal[PalMutedText], label);
  drawText(state, kTextFont, ImVec2(a.x + pad + labelWidth + gap, a.y + (height - textSize.y) / 2.0f), pal[PalText], shown);
}
