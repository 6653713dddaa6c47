// Text operations of the drawing kit.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "engine/engine_runs.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"

namespace {

// In UTF-8 each byte of a character after its first has the form 10xxxxxx. "é" is C3 A9: A9 masked
// with C0 gives 80, so a cut before it would split the character.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the line after the one starting at `at` starts, as the GUI's wrapping
// goes on: past a line feed, or past the blanks after a wrap.
size_t nextLineStart(std::string_view text, size_t at, float maxWidth, ImFont* font, float size) {
  const char* begin = text.data();
  // Without a further line feed, find returns npos and the text's end takes its place.
  const size_t feed = std::min(text.find('\n', at), text.size());
  const char* wrap = font->CalcWordWrapPosition(size, begin + at, begin + feed, maxWidth);
  size_t next = static_cast<size_t>(wrap - begin);
  // The whole line fitted. For "ab\ncd" from 0 the feed is at 2 and the next line starts at 3; an
  // empty line also moves on by its feed, so callers' loops advance.
  if (next >= feed) return std::min(feed + 1, text.size());
  while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
  // A feed right after the skipped blanks ends the wrapped line itself and does not start an empty
  // one.
  if (next < text.size() && text[next] == '\n') ++next;
  return next;
}

// One character, where wrapping would break "..." after its first dot.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

}  // namespace

// Empty text counts 0 lines, and a feed at the very end adds none: "a\n" is one line.
int wrappedLineCount(std::string_view text, float maxWidth, ImFont* font, float size, int maxLines) {
  int lines = 0;
  for (size_t at = 0; at < text.size() && lines < maxLines; ++lines) at = nextLineStart(text, at, maxWidth, font, size);
  return lines;
}

std::string ellipsizeWrapped(const std::string& text, float maxWidth, ImFont* font, float size, int maxLines) {
  if (maxLines < 1) return {};
  size_t last = 0;
  // Steps over the first maxLines - 1 lines, leaving `last` at the start of the final line
  // allowed.
  for (int line = 1; line < maxLines && last < text.size(); ++line) last = nextLineStart(text, last, maxWidth, font, size);
  // If that final line reaches the end of the text, nothing is left out and the text is returned
  // unchanged.
  if (last >= text.size() || nextLineStart(text, last, maxWidth, font, size) >= text.size()) return text;
  // The last line kept: the longest start of the rest that fits with "..." after it.
  std::string_view rest = std::string_view(text).substr(last);
  // The last line ends at its own feed at the latest. The length limit bounds the number of cuts
  // to look at, however long the text is.
  rest = utf8Prefix(rest.substr(0, rest.find('\n')), 2048);
  std::vector<size_t> ends;
  for (size_t i = 1; i < rest.size(); ++i) {
    if (!isContinuationByte(rest[i])) ends.push_back(i);
  }
  auto fits = [&](size_t cut) { return textSize(font, size, std::string(rest.substr(0, cut)) + "...").x <= maxWidth; };
  // Afterwards `lo` is the number of cuts that fit. With five cuts of which three fit, the probes
  // are 2, 4 and 3, `lo` ends at 3 and ends[2] is the longest fit.
  size_t lo = 0, hi = ends.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (fits(ends[mid])) lo = mid + 1;
    else hi = mid;
  }
  // When no cut fits, nothing of the last line is kept. Blanks and feeds are then trimmed, so the
  // dots follow directly on a visible character.
  std::string kept = text.substr(0, last) + std::string(rest.substr(0, lo > 0 ? ends[lo - 1] : 0));
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\n')) kept.pop_back();
  return kept + "...";
}

// "Build##go" gives "Build", "##menu" gives an empty view, and a label without "##" comes back
// whole. The view points into the caller's text and must not outlive it.
std::string_view visibleLabel(std::string_view label) { return label.substr(0, label.find("##")); }

ImVec2 textSize(ImFont* font, float size, std::string_view text, float wrapWidth) {
  // The font would give an empty text the height of one line; here it takes no room.
  if (text.empty()) return ImVec2(0.0f, 0.0f);
  return font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
}

ImVec2 measureText(const LauncherState& state, FontRole role, std::string_view text, float wrapWidth) {
  return textSize(roleFont(state, role), roleSize(state, role), text, wrapWidth);
}

// Paints at a screen position without touching the layout cursor, and returns the height used so
// that a caller can stack texts. Empty text gives 0.
float drawText(const LauncherState& state, FontRole role, ImVec2 at, uint32_t colour, std::string_view text,
               float wrapWidth, float alpha) {
  if (text.empty()) return 0.0f;
  // The position is floored to whole pixels, which keeps the glyphs sharp. Font, size and wrap
  // width are those measureText uses, so measured and drawn text agree.
  ImGui::GetWindowDrawList()->AddText(roleFont(state, role), roleSize(state, role), ImFloor(at),
                                      paletteColour(colour, alpha),
                                      text.data(), text.data() + text.size(), wrapWidth);
  return measureText(state, role, text, wrapWidth).y;
}

// Unlike drawText this submits a real item, which moves the cursor and follows the layout.
// `wrapRight` is a screen position; when it is not above 0, a wrap position the caller has pushed
// stays in force.
void flowText(const LauncherState& state, FontRole role, uint32_t colour, std::string_view text, float wrapRight) {
  pushFont(state, role);
  ImGui::PushStyleColor(ImGuiCol_Text, paletteColour(colour));
  // The wrap position is in window-local space.
  if (wrapRight > 0.0f) ImGui::PushTextWrapPos(wrapRight - ImGui::GetWindowPos().x + ImGui::GetScrollX());
  // TextUnformatted takes the end pointer, so the view needs no terminating zero, and percent
  // signs are plain text.
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  if (wrapRight > 0.0f) ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

std::string ellipsizeLeft(const std::string& text, float maxWidth, ImFont* font, float size) {
  if (textSize(font, size, text).x <= maxWidth) return text;
  // Candidates start after 1, 2, ... dropped bytes, never inside a character.
  std::vector<size_t> starts;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!isContinuationByte(text[i])) starts.push_back(i);
  }
  auto fits = [&](size_t start) {
    std::string candidate = "..." + text.substr(start);
    return textSize(font, size, candidate).x <= maxWidth;
  };
  // Dropping more never makes the text wider, so the first fit is found by halving.
  size_t lo = 0, hi = starts.size();
  // Starts before `lo` are known to be too wide and those from `hi` on to fit, so both meet at the
  // first fit, which drops the least.
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (fits(starts[mid])) hi = mid;
    else lo = mid + 1;
  }
  // When not even the last character fits behind the dots, the dots alone are returned, even if
  // they are wider than maxWidth.
  return lo < starts.size() ? "..." + text.substr(starts[lo]) : std::string("...");
}

std::string ellipsizeMiddle(const std::string& text, float maxWidth, ImFont* font, float size) {
  if (textSize(font, size, text).x <= maxWidth) return text;
  // Character starts, so that no cut falls inside a character.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isContinuationByte(text[i])) starts.push_back(i);
  }
  // The text's end closes the list, so that a tail of 0 characters starts there and is empty.
  starts.push_back(text.size());
  const size_t count = starts.size() - 1;
  // Keeping `keep` characters, the head takes the larger half.
  auto shortened = [&](size_t keep) {
    // Keeping 5 of "abcdefgh" gives a head of 3 and a tail of 2: "abc", the ellipsis, "gh".
    const size_t head = (keep + 1) / 2, tail = keep - head;
    return text.substr(0, starts[head]) + kEllipsis + text.substr(starts[count - tail]);
  };
  // Keeping more never makes it narrower, so the longest fit is found by halving.
  size_t lo = 0, hi = count;
  while (lo < hi) {
    // Rounded up, because `lo = mid` must make progress: with lo 3 and hi 4, rounding down would
    // give 3 again and never end.
    const size_t mid = (lo + hi + 1) / 2;
    if (textSize(font, size, shortened(mid)).x <= maxWidth) lo = mid;
    else hi = mid - 1;
  }
  return shortened(lo);
}

// Spaces and line feeds are copied as they stand, so only the words change. Each word is measured
// alone, without regard to where it will sit on its line.
std::string fitLongWords(const std::string& text, float maxWidth, ImFont* font, float size) {
  std::string fitted;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of(" \n", start), text.size());
    fitted += ellipsizeMiddle(text.substr(start, end - start), maxWidth, font, size);
    if (end < text.size()) fitted += text[end];
    start = end + 1;
  }
  return fitted;
}

std::string ellipsizeLines(const std::string& text, float maxWidth, ImFont* font, float size) {
  std::string lines;
  size_t start = 0;
  // The bound is inclusive, so a feed at the end keeps its empty last line: "a\n" takes a second
  // round at start 2 and comes back as "a\n".
  while (start <= text.size()) {
    size_t end = std::min(text.find('\n', start), text.size());
    // Past this no row is wide enough; it keeps the search below small.
    std::string line(utf8Prefix(std::string_view(text).substr(start, end - start), 2048));
    if (textSize(font, size, line).x > maxWidth) {
      std::vector<size_t> ends;
      for (size_t i = 1; i < line.size(); ++i) {
        if (!isContinuationByte(line[i])) ends.push_back(i);
      }
      auto fits = [&](size_t cut) { return textSize(font, size, line.substr(0, cut) + "...").x <= maxWidth; };
      // Keeping more never makes the line narrower, so the longest fit is found by halving.
      size_t lo = 0, hi = ends.size();
      while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (fits(ends[mid])) lo = mid + 1;
        else hi = mid;
      }
      // `lo` counts the cuts that fit, so the longest one is at lo - 1; with none, the line is the
      // dots alone.
      line = (lo > 0 ? line.substr(0, ends[lo - 1]) : std::string()) + "...";
    }
    // The feed goes before every line but the first, which keeps the number of lines the same.
    if (start > 0) lines += '\n';
    lines += line;
    start = end + 1;
  }
  return lines;
}

void mutedLine(const LauncherState& state, const std::string& text, float size) {
  flowText(state, FontRole{FontRegular, size}, (*state.appearance.paletteCurrent)[PalMutedText], text);
}

void colouredText(const LauncherState& state, const std::string& text, uint32_t colour, float size) {
  pushFont(state, FontRole{FontRegular, size});
  ImGui::PushStyleColor(ImGuiCol_Text, paletteColour(colour));
  // The text goes through "%s" because TextWrapped takes a format; a percent sign in a message
  // would otherwise be read as one.
  ImGui::TextWrapped("%s", text.c_str());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

void sectionHeader(const LauncherState& state, const std::string& title, const std::string& help, float wrapWidth) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImGui::Dummy(ImVec2(0.0f, 10.0f * s));
  flowText(state, kSectionHeaderFont, pal[PalText], title);
  if (!help.empty()) {
    // A wrap position is local to the window, so the width is added to the cursor's local x. It
    // must be popped after the help text, or it would go on to wrap what follows.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
    flowText(state, kCaptionFont, pal[PalMutedText], help);
    ImGui::PopTextWrapPos();
  }
  ImGui::Dummy(ImVec2(0.0f, 2.0f * s));
}

RequestStatus requestStatusOf(const LauncherState& state) {
  // Filled by position, so the order must match the fields of RequestStatus. The strings are
  // copied, which lets a caller go on using the result after the runs change.
  return {requestBusy(state.runs), state.runs.currentRequestKey, state.runs.failedRequestKey, state.runs.failedRequestMessage,
          requestStuck(state.runs)};
}

StatusText requestStatusText(const std::string& key, const RequestStatus& status) {
  // Tested before the failure, so a key that is being tried again shows its progress and not its
  // last error.
  if (status.running && status.runningKey == key) {
    return {status.stuck ? kStillWorking : "Checking...", status.stuck ? PalWarningText : PalAccentText};
  }
  if (status.failedKey == key) {
    // A run that was stopped is no error, so its message is muted instead of red.
    return {status.failedMessage, status.failedMessage == kStoppedRun ? PalMutedText : PalErrorText};
  }
  return {};
}

void requestStatusLine(LauncherState& state, const std::string& key, const RequestStatus& status) {
  StatusText line = requestStatusText(key, status);
  if (line.text.empty()) return;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // The GUI holds a negative wrap position when none is pushed. Raised to 0 it means the right
  // edge of the content, the same edge TextWrapped falls back to.
  const float wrap = ImGui::CalcWrapWidthForPos(window->DC.CursorPos, std::max(window->DC.TextWrapPos, 0.0f));
  const std::string text = fitLongWords(line.text, wrap, roleFont(state, kCaptionFont), roleSize(state, kCaptionFont));
  colouredText(state, text, (*state.appearance.paletteCurrent)[line.entry], kCaptionFont.size);
  // The button comes last in the condition, as calling it is what draws it: it appears only for a
  // stuck run of this very key.
  if (status.running && status.stuck && status.runningKey == key && drawStopRunButton(state, "##stopline")) {
    stopRequest(state.runs);
  }
}
