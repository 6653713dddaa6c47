// The About page: the product, its release, its licence and its credits.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/build_kit.h"
#include "ui/kit/font_roles.h"
#include "ui/frame_rules.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/texts.h"
#include "ui/window_frame.h"

namespace {

struct Credit {
  const char* title;
  const char* value;
};

constexpr Credit kLicence = {
    markText("This launcher and the port's own code"),
    // TRANSLATORS: a licence's name and its copyright line stay as they are.
    markText("MIT License. Copyright (c) 2025 the Korvane contributors. It covers only the port's own source code, tools "
    "and documentation, not the games or anything made from them.")};

constexpr Credit kCredits[] = {
    // TRANSLATORS: a licence's name and its copyright line stay as they are.
    {"Dear ImGui", markText("MIT License. Copyright (c) 2014-2025 Omar Cornut.")},
    // TRANSLATORS: a licence's name and its copyright line stay as they are.
    {"SDL3", markText("zlib License. Copyright (C) 1997-2025 Sam Lantinga.")},
    {markText("Fonts"),
     // TRANSLATORS: the fonts' and licences' names stay as they are.
     markText("Adwaita Sans (the GNOME project), JetBrains Mono (JetBrains) standing in for Adwaita Mono, and Russo One "
     "(Jovanny Lemonad), all under the SIL Open Font License 1.1; Droid Sans Fallback (Google) for other scripts, "
     "under the Apache License 2.0.")},
    {markText("Cover art"),
     markText("Pictures come from the online cover-art service named on the Settings page, and only while its cover "
              "art switch is on.")},
};

// One line centred in the column that starts at `left` and is `width` wide.
void centredLine(ImFont* font, float size, uint32_t colour, const std::string& text,
                 float left, float width) {
  const float w = textSize(font, size, text).x;
  ImGui::SetCursorPosX(left + std::max((width - w) / 2.0f, 0.0f));
  ImGui::PushFont(font, size);
  ImGui::PushStyleColor(ImGuiCol_Text, paletteColour(colour));
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

struct Fact {
  std::string title;
  std::string value;
};

// A section of the page: its header and one card of facts, at column x of width c.
void factSection(const LauncherState& state, const char* title, const std::vector<Fact>& facts, float x, float c) {
  ImGui::SetCursorPosX(x);
  sectionHeader(state, title, "", c);
  ImGui::SetCursorPosX(x);
  Card card;
  beginCard(card, c);
  for (const Fact& fact : facts) factRow(state, card, fact.title, fact.value, false);
  endCard(state, card);
}

}  // namespace

void drawAboutPage(const LauncherState& state) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const float avail = ImGui::GetContentRegionAvail().x;
  const float c = std::min(avail - 48.0f * s, 640.0f * s);
  const float x = std::max((avail - c) / 2.0f, 24.0f * s);
  ImGui::SetCursorPos(ImVec2(x, 14.0f * s));
  ImGui::BeginGroup();
  ImGui::Dummy(ImVec2(0.0f, 18.0f * s));

  centredLine(state.appearance.fonts[FontDisplay], std::min(40.0f * s, c / 11.0f), pal[PalText], "KORVANE", x, c);
  centredLine(state.appearance.fonts[FontRegular], 17.0f * s, pal[PalText], tr(state, "Brakkus (PS3) // Unofficial PC Port"),
              x, c);
  ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
  const std::string port = state.library.portVersion.empty() ? tr(state, "unknown") : state.library.portVersion;
  centredLine(roleFont(state, kVersionLineFont), roleSize(state, kVersionLineFont), pal[PalAccentText],
              // TRANSLATORS: {release} is the launcher's release (0.4.3), {port} the port's or "unknown".
              fillText(tr(state, "Launcher {release} (preview)   \xC2\xB7   port {port}"),
                       {{"release", launcherRelease()}, {"port", port}}),
              x, c);

  const std::string storage =
      storageText(state.language.catalogue, state.places.libraryPath, state.places.baseFolder, state.places.storageFolder);
  factSection(state, tr(state, "Licence"), {{tr(state, kLicence.title), tr(state, kLicence.value)}}, x, c);
  factSection(state, tr(state, "Your data"), {{tr(state, "The library and the default folders"), storage}}, x, c);
  std::vector<Fact> credits;
  for (const Credit& credit : kCredits) credits.push_back({tr(state, credit.title), tr(state, credit.value)});
  factSection(state, tr(state, "Credits"), credits, x, c);

  ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  ImGui::SetCursorPosX(x);
  ImGui::PushTextWrapPos(x + c);
  flowText(state, FontRole{FontRegular, 14.0f}, pal[PalMutedText],
           tr(state, "Game titles and art belong to their owners. This project is not affiliated with them; it needs "
                     "your own game files."));
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
}
