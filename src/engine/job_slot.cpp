/*
 * Turns the engine's text output into a job record, one line at a time. resetJobSlot begins a job,
 * then parseEngineLine recognises each line by its prefix, picks out its values with lineField and
 * keeps the line in a bounded log. Both write under the slot's lock; the other functions work on
 * their arguments alone.
 */
#include "engine/job_slot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// A reason is a sentence; the log holds the rest of a longer one.
constexpr size_t kJobReasonBytes = 4096;

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// atoi's reading, kept inside 32 bits.
int32_t leadingInteger(const std::string& text) {
  // Text without a number gives 0, and 3000000000 gives 2147483647. Where long has 32 bits, strtol
  // does the limiting itself.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

void resetJobSlot(JobSlot& slot, const std::string& kind, const std::string& id, const std::string& label) {
  std::lock_guard<std::mutex> hold(slot.lock);
  // The fresh record has result -1, which tells a job with no RESULT line yet from a failed one,
  // which has 0.
  slot.record = JobRecord{};
  slot.record.kind = kind;
  slot.record.id = id;
  slot.record.label = label;
  slot.lines.clear();
  slot.lineBytes = 0;
}

void parseEngineLine(JobSlot& slot, std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::lock_guard<std::mutex> hold(slot.lock);
  if (startsWith(line, "PROGRESS ")) {
    slot.record.progressName = lineField(line, "name");
    slot.record.progressPercent = boundedPercent(std::strtof(lineField(line, "pct").c_str(), nullptr));
    // Progress lines are not kept, so frequent ones cannot push other lines out of the log.
    return;
  }
  if (startsWith(line, "LOG path=")) {
    // The path is the whole rest of the line; lineField would cut it at its first space.
    slot.record.logPath.assign(line.substr(9));
  } else if (startsWith(line, "GAMELOG path=")) {
    slot.record.gameLogPath.assign(line.substr(13));
  } else if (startsWith(line, "REASON ")) {
    std::vector<std::string>& reasons = slot.record.reasons;
    if (reasons.size() < kJobReasonLimit) reasons.emplace_back(utf8Prefix(line.substr(7), kJobReasonBytes));
  } else if (startsWith(line, "RESULT ")) {
    slot.record.result = lineField(line, "ok") == "1" ? 1 : 0;
    slot.record.stopped = lineField(line, "step") == "cancelled";
  } else if (startsWith(line, "GAME ")) {
    slot.record.currentGame = lineField(line, "id");
    // The last game's progress must not show under the new one.
    slot.record.progressName.clear();
    slot.record.progressPercent = 0.0f;
  } else if (startsWith(line, "STOPPED ")) {
    slot.record.stopped = true;
  } else if (startsWith(line, "EXITED ")) {
    slot.record.gameExited = true;
    slot.record.gameExitCode = leadingInteger(lineField(line, "code"));
    slot.record.gameSeconds = leadingInteger(lineField(line, "seconds"));
  }
  slot.lines.emplace_back(line);
  slot.lineBytes += line.size();
  ++slot.lineSerial;
  // lineBytes is the exact sum of the kept lines, so the loop ends at the latest when none are
  // left. A single line over the byte limit removes itself too, yet lineSerial has counted it.
  while (slot.lines.size() > kJobLineLimit || slot.lineBytes > kJobLineBytes) {
    slot.lineBytes -= slot.lines.front().size();
    slot.lines.pop_front();
  }
}

std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // The index may equal maxBytes, which lies inside the text because shorter texts have already
  // returned. For "aé" (3 bytes) and a limit of 2, byte 2 continues a character, so the cut moves
  // back to 1 and leaves "a".
  auto continues = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  // Back over continuation bytes to the start of the cut character; bytes that
  // are no UTF-8 at all are cut where the limit falls.
  size_t end = maxBytes;
  while (end > 0 && maxBytes - end < 3 && continues(end)) --end;
  return text.substr(0, continues(end) ? maxBytes : end);
}

// NaN is tested first because clamp would pass it through; an infinite value ends up at 0 or 100.
float boundedPercent(float percent) { return std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f); }

std::string lineField(std::string_view line, std::string_view key) {
  // The leading space stops "id" from matching inside "title_id=". In "PROGRESS name=compile
  // pct=42", the key "name" gives "compile", as a value ends at the next space.
  std::string needle = " ";
  needle.append(key);
  needle += '=';
  size_t start;
  size_t found = line.find(needle);
  if (found != std::string_view::npos) {
    start = found + needle.size();
  } else if (startsWith(line, needle.substr(1))) {
    start = needle.size() - 1;
  } else {
    return {};
  }
  size_t end = line.find(' ', start);
  return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string lastPrefixedLine(std::string_view text, std::string_view prefix) {
  std::string last;
  size_t start = 0;
  // Text that ends in a newline yields one more, empty piece, which matches only an empty prefix.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    while (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (startsWith(piece, prefix)) last.assign(piece.substr(prefix.size()));
    start = end + 1;
  }
  return last;
}

int progressStep(std::string_view name) {
  if (name.empty() || name == "check" || name == "toolkit") return 0;
  if (name == "extract") return 1;
  if (name == "load" || name == "ppu-lift" || name == "spu-lift") return 2;
  if (name == "configure" || name == "compile") return 3;
  // A name not listed above counts as the last step.
  return 4;
}

const char* progressStepLabel(int step) {
  switch (step) {
    case 0: return "Checking files";
    case 1: return "Preparing game files";
    case 2: return "Recompiling";
    case 3: return "Building";
    default: return "Finishing";
  }
}
