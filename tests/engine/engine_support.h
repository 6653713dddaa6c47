// Fake engines and small fixtures for the engine tests.
#pragma once

#include <SDL3/SDL.h>

#include <atomic>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "ui/launcher_state.h"

inline std::string fakePath(const std::string& name) { return std::string(KV_FAKES_DIR) + "/" + name; }

// A fake run by its interpreter: ".py" files by Python, the rest by sh.
inline std::vector<std::string> fake(const std::string& name, std::initializer_list<std::string> args = {}) {
  bool python = name.size() > 3 && name.compare(name.size() - 3, 3, ".py") == 0;
  std::vector<std::string> command = {python ? KV_PYTHON : "/bin/sh", fakePath(name)};
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

// The scripted fake: its steps, then "--" before what the launcher appends.
inline std::vector<std::string> scripted(std::initializer_list<std::string> steps) {
  std::vector<std::string> command = {KV_PYTHON, fakePath("scripted.py")};
  command.insert(command.end(), steps.begin(), steps.end());
  command.push_back("--");
  return command;
}

inline std::vector<std::string> plus(std::vector<std::string> command, std::initializer_list<std::string> more) {
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

// Waits for a worker's done flag. Only a guard against a hang, never a measure.
inline bool waitFor(const std::atomic<uint8_t>& flag) {
  for (int i = 0; i < 120000 / 5; ++i) {
    if (flag.load()) return true;
    SDL_Delay(5);
  }
  return false;
}

// The process ids that scripted.py's pidfile step (or a fake like it) wrote under `marker`.
inline std::vector<int> pidsWritten(const std::string& marker) {
  std::vector<int> pids;
  const std::string folder = marker.substr(0, marker.find_last_of('/'));
  const std::string name = marker.substr(marker.find_last_of('/') + 1) + ".";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(name, 0) != 0) continue;
    std::ifstream in(entry.path());
    int pid = 0;
    if (in >> pid) pids.push_back(pid);
  }
  return pids;
}

// Gone, or a zombie waiting for its parent: it runs no more.
inline bool processEnded(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// Waits until `count` pids were written under `marker`. Only a guard against a hang.
inline std::vector<int> waitForPids(const std::string& marker, size_t count) {
  for (int i = 0; i < 24000; ++i) {
    std::vector<int> pids = pidsWritten(marker);
    if (pids.size() >= count) return pids;
    SDL_Delay(5);
  }
  return pidsWritten(marker);
}

inline std::string makeTempFolder() {
  char pattern[] = "/tmp/kv-engine-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline bool fileExists(const std::string& path) {
  SDL_PathInfo info;
  return SDL_GetPathInfo(path.c_str(), &info);
}

// Publishes a finished short run the way its worker does.
inline void finishRun(RunSlot& slot, const std::string& key, const std::string& output, int32_t status) {
  slot.busy.exchange(1);
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = key;
    slot.output = output;
    slot.exitStatus = status;
  }
  slot.done.exchange(1);
}

inline std::vector<std::string> slotLines(JobSlot& slot) {
  std::lock_guard<std::mutex> hold(slot.lock);
  return {slot.lines.begin(), slot.lines.end()};
}
