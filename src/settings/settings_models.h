// The settings and online documents the engine answers with, and the online
// page's typed fields.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SettingsModel {
  bool loaded = false;
  bool loading = false;
  std::string error;
  std::string sharedFolder;
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> shared;
  std::map<std::string, std::map<std::string, std::string>> games;
};

struct OnlinePreset {
  std::string name;
  std::string address;
  std::string playerName;
};

struct OnlineModel {
  bool loaded = false;
  bool loading = false;
  std::string error;
  std::string folder;
  std::string method;
  std::string server;
  std::string playerName;
  std::string activePreset;
  std::vector<OnlinePreset> presets;
};

// The online page's text inputs, zero-terminated; answers fill the first two.
struct OnlineFields {
  std::array<char, 256> server{};
  std::array<char, 32> name{};
  std::array<char, 40> presetName{};
  std::array<char, 256> presetAddress{};
};

void readSettingsAnswer(SettingsModel& model, const std::string& output);

// False (nothing changed) when the output holds no readable document.
bool readOnlineAnswer(OnlineModel& model, OnlineFields& fields, const std::string& output, bool keepTyped);

// Copies `text` into a zero-terminated buffer, cut to fit.
template <size_t N>
void setTextField(std::array<char, N>& field, std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field.data(), n);
  field[n] = '\0';
}
