// The row of a card: a title with an optional pill, a line under it and
// controls at the right edge, or under the text when the text column would be
// too narrow. Settings, Details and Files rows are all laid out here.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/kit/kit.h"

struct LauncherState;

// How a row's line fits its text column.
enum class RowLine {
  Wrapped,      // wrapped, in the value face
  MonoWrapped,  // wrapped, in the mono face
  Path,         // one line in the mono face, shortened from the left
  Cut,          // each of its lines shortened at its end, not wrapped
};

struct RowText {
  std::string title;
  std::string chip;  // drawn after the title in a pill, when not empty
  std::string line;
  uint32_t lineColour = 0;  // 0xRRGGBBAA
  RowLine lineFit = RowLine::Wrapped;
  uint32_t chipColour = 0;  // the pill's text
  bool titleOneLine = false;  // one line, not wrapped
  bool lineKept = false;      // an empty line still takes a line's height
};

// The status line when the key has one, else the row's own text in mutedText.
RowText rowWithLine(const LauncherState& state, const std::string& title, const StatusText& status,
                    const std::string& ownText, bool ownMono = false);

struct RowPlaces {
  ImVec2 top;
  float bottom = 0.0f;
  bool controlsUnder = false;
  std::vector<ImVec2> controls;  // top-left of each control, in the order given
};

struct RowOptions {
  float controlGap = kControlGap;
  bool controlsUnder = false;  // under the texts at any width
};

// Draws the texts of a row whose controls have these sizes and says where the
// controls go; the caller draws them, then ends the row. The controls sit in
// a band kControlHeight high at the right, or under the texts when the text
// column would be narrower than kNarrowestText.
RowPlaces beginSettingRow(const LauncherState& state, Card& card, const RowText& text,
                          const std::vector<ImVec2>& controlSizes, const RowOptions& options = {});
void endSettingRow(Card& card, const RowPlaces& places);

// A row with texts only.
void textRow(const LauncherState& state, Card& card, const RowText& text);

// Control sizes the rows use.
ImVec2 switchSize(const LauncherState& state);
ImVec2 buttonSize(const LauncherState& state, const std::string& label, bool hasIcon);
float segmentedWidth(const LauncherState& state, const std::vector<std::string>& labels);
// The track, or the column of buttons it becomes when `maxWidth` is too small.
ImVec2 segmentedSize(const LauncherState& state, const std::vector<std::string>& labels, float maxWidth);
float textInputHeight();

// A one-line text input with a hint, `width` wide, at the cursor.
void textInput(const char* id, const char* hint, char* buffer, size_t size, float width);
