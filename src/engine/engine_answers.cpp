#include "engine/engine_answers.h"

#include <string_view>
#include <vector>

#include "engine/job_slot.h"
#include "library/json.h"

namespace {

// No row shows more of a failure line than this; the rest is cut away.
constexpr size_t kFailureLineBytes = 300;
// A failure shows this many of its last lines.
constexpr size_t kFailureLines = 3;

}  // namespace

// A warning line before the document may hold a "{" of its own.
bool readAnswerDocument(const std::string& output, JsonValue& document) {
  size_t start = output.rfind('{', 0) == 0 ? 0 : output.find("\n{");
  if (start == std::string::npos) return false;
  if (output[start] == '\n') ++start;
  std::string error;
  // The string's own terminating zero follows the view, as the reader needs.
  return parseJson(std::string_view(output).substr(start), document, error);
}

std::string requestFailureMessage(const std::string& output, int exitStatus, int signal) {
  const std::string crash = "The setup engine crashed (signal " + std::to_string(signal) + ").";
  size_t end = output.find_last_not_of("\n\r ");
  if (end == std::string::npos) {
    return signal != 0 ? crash
                       : "The setup engine ended with exit code " + std::to_string(exitStatus) + " and no message.";
  }
  // The last lines say what went wrong, whatever the exit code.
  std::vector<std::string_view> lines;
  std::string_view usage;
  size_t stop = end + 1;
  for (;;) {
    size_t newline = stop == 0 ? std::string::npos : output.rfind('\n', stop - 1);
    size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string_view line = std::string_view(output).substr(start, stop - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lines.size() < kFailureLines) {
      lines.insert(lines.begin(), line);
    } else if (line.rfind("usage:", 0) == 0) {
      // A usage text's first line says which command it is about.
      usage = line;
    }
    if (newline == std::string::npos) break;
    stop = newline;
  }
  if (!usage.empty()) {
    lines.erase(lines.begin());
    lines.insert(lines.begin(), usage);
  }
  std::string message = signal != 0 ? crash : std::string();
  for (std::string_view line : lines) {
    std::string_view kept = utf8Prefix(line, kFailureLineBytes);
    message += (message.empty() ? "" : "\n") + std::string(kept) + (kept.size() < line.size() ? "..." : "");
  }
  return message;
}
