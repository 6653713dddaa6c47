// The message bubble above the status bar, fading out in its last moments.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/kit/font_roles.h"
#include "ui/frame_rules.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/window_frame.h"

// Draws nothing once the toast has expired or when it has no text. The box is sized from the
// wrapped text, so the text is measured first with the same font, size and wrap width it is drawn
// with.
void drawMessageBubble(const LauncherState& state, float width, float height) {
  const double now = ImGui::GetTime();
  const Toast& toast = state.runs.toast;
  if (!(toast.expiry > now) || toast.text.empty()) return;
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const float a = bubbleAlpha(toast.expiry, now);
  ImFont* font = roleFont(state, kMessageBubbleFont);
  const float size = roleSize(state, kMessageBubbleFont);
  // At scale 1 a window 600 wide wraps at 520, and from 720 on the limit is 640.
  const float wrap = std::min(width - 80.0f * s, 640.0f * s);
  const ImVec2 text = textSize(font, size, toast.text, wrap);
  const ImVec2 box(text.x + 40.0f * s, text.y + 20.0f * s);
  // Centred across, with its lower edge 52 scaled units above the window's bottom.
  const ImVec2 p((width - box.x) / 2.0f, height - 36.0f * s - 16.0f * s - box.y);
  const ImVec2 q(p.x + box.x, p.y + box.y);
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(p.x, p.y + 2.0f * s), ImVec2(q.x, q.y + 2.0f * s), paletteColour(pal[PalDimOverlay], a),
                    box.y / 2.0f);
  // A single line gets round ends; the cap keeps taller bubbles from curving too far.
  dl->AddRectFilled(p, q, paletteColour(pal[PalToastBg], a), std::min(box.y / 2.0f, 20.0f * s));
  dl->AddText(font, size, ImFloor(ImVec2(p.x + 20.0f * s, p.y + 10.0f * s)), paletteColour(pal[PalToastText], a),
              toast.text.data(), toast.text.data() + toast.text.size(), wrap);
}
