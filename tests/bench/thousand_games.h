// The benchmarks' large library: the demo library's games over and over, a
// thousand of them (or as many as asked), each with its own id and order.
// Returns the file's path.
#pragma once

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

inline std::string writeManyGames(const std::string& demoPath, const std::string& name, size_t count) {
  std::ifstream in(demoPath, std::ios::binary);
  nlohmann::json demo = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  nlohmann::json games = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i) {
    nlohmann::json g = demo["games"][i % demo["games"].size()];
    g["id"] = "game-" + std::to_string(i);
    g["order"] = i;
    games.push_back(g);
  }
  demo["games"] = games;
  std::string path = "/tmp/kv-" + name + "-" + std::to_string(getpid()) + ".json";
  std::ofstream(path, std::ios::binary) << demo.dump(2);
  return path;
}

inline std::string writeThousandGames(const std::string& demoPath, const std::string& name) {
  return writeManyGames(demoPath, name, 1000);
}
