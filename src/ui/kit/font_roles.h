// Which loaded face serves which kind of text, at which size before scaling.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string_view>

#include "ui/launcher_state.h"

struct FontRole {
  FontSlot face;
  float size;
};

inline constexpr FontRole kButtonLabelFont{FontSemiBold, 17.0f};
inline constexpr FontRole kSegmentLabelFont{FontSemiBold, 16.0f};
inline constexpr FontRole kHeaderTitleFont{FontBold, 18.0f};
inline constexpr FontRole kPageTitleFont{FontBold, 28.0f};
inline constexpr FontRole kGroupTitleFont{FontBold, 22.0f};
inline constexpr FontRole kTileTitleFont{FontBold, 18.0f};
inline constexpr FontRole kSectionHeaderFont{FontBold, 16.0f};
inline constexpr FontRole kRowTitleFont{FontRegular, 17.0f};
inline constexpr FontRole kRowValueFont{FontRegular, 15.0f};
inline constexpr FontRole kRowValueMonoFont{FontMono, 14.0f};
inline constexpr FontRole kCaptionFont{FontRegular, 15.0f};
inline constexpr FontRole kStatusCountsFont{FontSemiBold, 15.0f};
inline constexpr FontRole kStatusHintFont{FontRegular, 15.0f};
inline constexpr FontRole kLogViewFont{FontMono, 13.0f};
inline constexpr FontRole kVersionLineFont{FontMono, 14.0f};
inline constexpr FontRole kMessageBubbleFont{FontRegular, 16.0f};
inline constexpr FontRole kPillFont{FontSemiBold, 13.0f};

inline ImFont* roleFont(const LauncherState& state, FontRole role) {
  return state.appearance.fonts[static_cast<size_t>(role.face)];
}

// The role's size in pixels at the current scale.
inline float roleSize(const LauncherState& state, FontRole role) { return role.size * state.appearance.uiScale; }

// Every push names its face and size; pair with ImGui::PopFont.
inline void pushFont(const LauncherState& state, FontRole role) {
  ImGui::PushFont(roleFont(state, role), roleSize(state, role));
}

// Text by role. `colour` is 0xRRGGBBAA; widths and positions are in pixels.
ImVec2 measureText(const LauncherState& state, FontRole role, std::string_view text, float wrapWidth = 0.0f);
// At a screen point, without moving the cursor; returns the text's height.
// A disabled control's text is drawn at alpha 0.5.
float drawText(const LauncherState& state, FontRole role, ImVec2 at, uint32_t colour, std::string_view text,
               float wrapWidth = 0.0f, float alpha = 1.0f);
// At the cursor, as an item. Wrapped at the screen x `wrapRight`, or with 0
// at the wrap position already pushed (none: one line).
void flowText(const LauncherState& state, FontRole role, uint32_t colour, std::string_view text,
              float wrapRight = 0.0f);
