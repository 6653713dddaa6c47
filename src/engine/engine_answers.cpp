#include "engine/engine_answers.h"

#include <string_view>
#include <vector>

#include "engine/job_slot.h"
#include "library/json.h"

namespace {

// No row shows more of a failure line than this; the rest is cut away.
constexpr size_t kFailureLineBytes = 300;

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

std::string requestFailureMessage(const std::string& output, int exitStatus) {
  size_t end = output.find_last_not_of("\n\r ");
  if (end == std::string::npos) return "The engine failed without a message.";
  // A usage text's last lines say what was wrong; other failures say it in their last line.
  const int wanted = exitStatus == 2 || exitStatus == 91 ? 3 : 1;
  std::vector<std::string> lines;
  size_t stop = end + 1;
  while (static_cast<int>(lines.size()) < wanted) {
    size_t newline = stop == 0 ? std::string::npos : output.rfind('\n', stop - 1);
    size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string_view line = std::string_view(output).substr(start, stop - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view kept = utf8Prefix(line, kFailureLineBytes);
    lines.insert(lines.begin(), std::string(kept) + (kept.size() < line.size() ? "..." : ""));
    if (newline == std::string::npos) break;
    stop = newline;
  }
  std::string message;
  for (const std::string& line : lines) message += (message.empty() ? "" : "\n") + line;
  return message;
}
