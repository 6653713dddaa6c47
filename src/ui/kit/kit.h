// The drawing kit: the launcher's own controls, drawn with the window's draw
// list over invisible GUI buttons. Sizes are logical and scaled by uiScale;
// colours are read from paletteCurrent when drawn.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/icons.h"
#include "ui/kit/palette.h"

struct LauncherState;

// Sizes the kit and its pages share, before scaling by uiScale.
inline constexpr float kControlHeight = 38.0f;  // a button, and the band a row's controls sit in
inline constexpr float kControlGap = 6.0f;      // between controls side by side
inline constexpr float kRowPadding = 14.0f;     // a card row's margin at each side
inline constexpr float kRowPaddingY = 10.0f;    // and at its top and bottom
inline constexpr float kRowMinHeight = 54.0f;
inline constexpr float kRowLineGap = 2.0f;      // between a row's title and its line
inline constexpr float kRowControlsUnder = 8.0f;  // between a row's texts and controls under them
inline constexpr float kTitleChipGap = 10.0f;     // between a title and the pill after it
// A row's controls go under its texts when the text column would be narrower.
inline constexpr float kNarrowestText = 220.0f;
inline constexpr float kSegmentHeight = 34.0f;
inline constexpr float kSegmentTrackHeight = 40.0f;
inline constexpr float kSegmentColumnMinWidth = 40.0f;  // a segment's button when they become a column

enum ButtonVariant { ButtonSecondary = 0, ButtonPrimary = 1, ButtonQuiet = 2, ButtonDanger = 3 };

// A component of `size` <= 0 is automatic. Returns whether it was pressed.
bool drawButton(LauncherState& state, const std::string& label, ButtonVariant variant, ImVec2 size, Icon icon = IconNone,
                bool selected = false);
// The automatic width drawButton gives this label.
float buttonWidth(const LauncherState& state, const std::string& label, bool hasIcon);
// Around the last item, when it has the navigation focus and the cursor shows.
void drawFocusRing(const LauncherState& state, ImVec2 min, ImVec2 max, float rounding);
// The segments' widths and the track's, for measuring and drawing alike.
struct SegmentLayout {
  std::vector<float> widths;
  float track = 0.0f;
};
SegmentLayout segmentLayout(const LauncherState& state, const std::vector<std::string>& labels);
// A row of segments, or a column of buttons when `width` is too small for it.
bool segmentedControl(LauncherState& state, const std::string& id, const std::vector<std::string>& labels,
                      int& selected, float width);

// The text, shortened from the left with "..." until it fits.
std::string ellipsizeLeft(const std::string& text, float maxWidth, ImFont* font, float size);
// The text with its middle replaced by an ellipsis until it fits: a path
// keeps its drive and its file name.
std::string ellipsizeMiddle(const std::string& text, float maxWidth, ImFont* font, float size);
// The text with each word (a run without spaces or line breaks) that is wider
// than `maxWidth` shortened in its middle, so that wrapping breaks no word.
std::string fitLongWords(const std::string& text, float maxWidth, ImFont* font, float size);
// Each line of the text, shortened at its end with "..." until it fits.
std::string ellipsizeLines(const std::string& text, float maxWidth, ImFont* font, float size);
// The lines the text takes wrapped at `maxWidth` as the GUI wraps it, counted
// no further than `maxLines`: the cost is that of those lines, however long the text.
int wrappedLineCount(std::string_view text, float maxWidth, ImFont* font, float size, int maxLines);
// The text as wrapped at `maxWidth`, kept to its first `maxLines` lines, the
// last ending in "..." when more followed.
std::string ellipsizeWrapped(const std::string& text, float maxWidth, ImFont* font, float size, int maxLines);
void mutedLine(const LauncherState& state, const std::string& text, float size);
void colouredText(const LauncherState& state, const std::string& text, uint32_t colour, float size);
void sectionHeader(const LauncherState& state, const std::string& title, const std::string& help, float wrapWidth);
// The column an empty state's message is set in, within a block of `width`
// from its left edge: lines under it belong in it too.
struct TextColumn {
  float left = 0.0f;
  float width = 0.0f;
};
TextColumn emptyStateColumn(const LauncherState& state, float width);
// Returns whether its button (shown when `buttonLabel` is not empty) was pressed.
bool emptyState(LauncherState& state, Icon icon, const std::string& title, const std::string& message,
                const std::string& buttonLabel, float width);
void progressBar(const LauncherState& state, float width, float fraction);

// A rounded label: its box and where its text sits in it.
struct PillBox {
  ImVec2 size;
  ImVec2 text;  // offset of the text from the top-left
};
// The outlined pill after a title: 8 wide and 2 high around the text.
PillBox pillBox(const LauncherState& state, std::string_view text);
// `fill` 0 leaves the inside clear.
void drawPill(const LauncherState& state, ImVec2 at, const PillBox& box, std::string_view text, uint32_t textColour,
              uint32_t outline, uint32_t fill = 0);

// A rounded panel of rows; its background goes behind the rows when it ends.
struct Card {
  ImDrawList* drawList = nullptr;
  ImDrawListSplitter splitter;
  ImVec2 topLeft;
  float width = 0.0f;
  int rows = 0;
  std::vector<float> separators;
};
void beginCard(Card& card, float width);
void beginRow(Card& card);
void endCard(const LauncherState& state, Card& card);
void factRow(const LauncherState& state, Card& card, const std::string& title, const std::string& value, bool mono);

// The request bookkeeping a status line reads.
struct RequestStatus {
  bool running = false;
  std::string runningKey;
  std::string failedKey;
  std::string failedMessage;
  // The running one has gone on long enough to offer a Stop.
  bool stuck = false;
};
struct StatusText {
  std::string text;
  PaletteEntry entry = PalBackground;
};
// The request run's bookkeeping as it stands now.
RequestStatus requestStatusOf(const LauncherState& state);
// Empty text when the key has nothing to say.
StatusText requestStatusText(const std::string& key, const RequestStatus& status);
// The status line, wrapped at the wrap position, its words too long for a
// line shortened in the middle; a stuck run's line has the Stop after it.
void requestStatusLine(LauncherState& state, const std::string& key, const RequestStatus& status);

// The Stop a stuck short run offers, at the cursor; true when pressed.
bool drawStopRunButton(LauncherState& state, const char* id);
// "End it now", offered beside "Stopping..." once a Stop has gone unheeded; at
// the cursor, `height` high. Pressed, it ends the job's every process.
void drawEndItNow(LauncherState& state, const char* id, float height);

// A 1-pixel line filling exactly the pixel row that `y` falls in; a stroked
// line at a fractional height would cover two rows at half strength.
void horizontalRule(ImDrawList* drawList, float x1, float x2, float y, ImU32 colour);

// Shared measures of the kit.
std::string_view visibleLabel(std::string_view label);
ImVec2 textSize(ImFont* font, float size, std::string_view text, float wrapWidth = 0.0f);
// Reserves a block from `topLeft` and leaves the cursor exactly at `bottom`,
// without the item spacing: rows and blocks end where their drawing ends.
void reserveBlock(ImVec2 topLeft, float width, float bottom);
