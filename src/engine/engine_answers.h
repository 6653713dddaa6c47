// Taking in what the engine answered: the library file read again, and the
// settings and online documents.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue;

struct LauncherState;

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

inline constexpr const char* kUnreadableAnswer = "The engine's answer could not be read.";

// Reads libraryPath again; on failure the old library stays and a toast says why.
void reloadLibrary(LauncherState& state);

// Reads the document of an engine's answer: from its first line that begins with "{".
bool readAnswerDocument(const std::string& output, JsonValue& document);
void readSettingsAnswer(LauncherState& state, const std::string& output);

// False (nothing changed) when the output holds no readable document.
bool readOnlineAnswer(LauncherState& state, const std::string& output, bool keepTyped);

// Copies `text` into a zero-terminated buffer, cut to fit.
template <size_t N>
void setTextField(std::array<char, N>& field, std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  text.copy(field.data(), n);
  field[n] = '\0';
}
