// Any bytes as a command line (arguments separated by zero bytes), and as the
// engine command string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"launcher"};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  LaunchOptions options;
  (void)parseCommandLine(static_cast<int>(args.size()), argv.data(), options);
  // Quotes only group; a space inside a word needs them.
  for (const std::string& word : splitEngineCommand(text)) {
    if (word.find('"') != std::string::npos) __builtin_trap();
    if (word.find(' ') != std::string::npos && text.find('"') == std::string::npos) __builtin_trap();
  }
  return 0;
}
