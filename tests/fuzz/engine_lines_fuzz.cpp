// Any bytes as an engine's output: cut into lines as the runner cuts them and
// folded into one job record, line after line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/job_slot.h"
#include "engine/process_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  JobSlot slot;
  resetJobSlot(slot, size % 2 ? "build" : "play", "ember", "Ember");
  LineSplitter splitter;
  auto sink = [&slot](std::string_view line) {
    parseEngineLine(slot, line);
    (void)progressStepLabel(progressStep(lineField(line, "name")));
  };
  // Two reads, split where the first byte says, as a pipe may deliver them.
  size_t cut = size > 0 ? data[0] % (size + 1) : 0;
  splitter.feed(text, cut, sink);
  splitter.feed(text + cut, size - cut, sink);
  splitter.finish(sink);
  (void)lastPrefixedLine(std::string_view(text, size), "REASON ");
  std::lock_guard<std::mutex> hold(slot.lock);
  if (slot.lines.size() > kJobLineLimit) __builtin_trap();
  for (const std::string& line : slot.lines) {
    if (line.size() > kEngineLineCap) __builtin_trap();
  }
  return 0;
}
