// Which loaded face serves which kind of text, at which size before scaling.
#pragma once

#include <imgui.h>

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

inline ImFont* roleFont(const LauncherState& state, FontRole role) {
  return state.appearance.fonts[static_cast<size_t>(role.face)];
}

// The role's size in pixels at the current scale.
inline float roleSize(const LauncherState& state, FontRole role) { return role.size * state.appearance.uiScale; }

// Every push names its face and size; pair with ImGui::PopFont.
inline void pushFont(const LauncherState& state, FontRole role) {
  ImGui::PushFont(roleFont(state, role), roleSize(state, role));
}
