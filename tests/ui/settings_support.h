// Small helpers for the Settings page and kit dialog tests: clicking a
// control by its label, and reading back what a click sent to the engine.
#pragma once

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "../engine/engine_support.h"
#include "library/json.h"
#include "ui/engine_fold.h"
#include "ui/ui_fixture.h"

inline ImVec2 centreOf(const SubmittedItem& item) {
  return ImVec2((item.min.x + item.max.x) / 2.0f, (item.min.y + item.max.y) / 2.0f);
}

// Draws two frames (a window that sizes itself to its content settles in
// the second), then clicks the control registered with `label`.
inline bool clickLabel(UiHarness& ui, const std::string& label, const DrawFn& draw) {
  runFrame(ui, draw);
  runFrame(ui, draw);
  const SubmittedItem* item = findItem(ui.state, label);
  if (!item) return false;
  clickAt(ui, centreOf(*item), draw);
  return true;
}

// An engine that prints the arguments it was given and exits 0.
inline std::vector<std::string> echoEngine() { return scripted({"args"}); }

// The arguments the request now running gave that engine, after "--".
inline std::vector<std::string> sentRequest(LauncherState& state, std::string* key = nullptr) {
  RunSlot& slot = *state.runs.requestSlot;
  if (!waitFor(slot.done)) return {"(no request finished)"};
  std::string output;
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    output = slot.output;
    if (key) *key = slot.key;
  }
  JsonValue args;
  std::string error;
  std::string line = lastPrefixedLine(output, "ARGS ");
  if (!parseJson(line, args, error)) return {"(unreadable: " + output + ")"};
  std::vector<std::string> words;
  for (const JsonValue& item : args.items) words.push_back(item.text);
  return words;
}

// Every item the last frame registered with this label, in drawing order.
inline std::vector<const SubmittedItem*> itemsLabelled(const LauncherState& state, const std::string& label) {
  std::vector<const SubmittedItem*> found;
  for (const SubmittedItem& item : state.submittedItems) {
    if (item.label == label) found.push_back(&item);
  }
  return found;
}

// The item of the last frame with this GUI id, pushed under `scope` inside
// the harness's window, as the page's id stack makes it.
inline const SubmittedItem* itemWithId(const LauncherState& state, const std::vector<std::string>& scope,
                                       const std::string& id) {
  ImGuiID seed = ImHashStr("##test");
  for (const std::string& s : scope) seed = ImHashStr(s.c_str(), 0, seed);
  const ImGuiID wanted = ImHashStr(id.c_str(), 0, seed);
  for (const SubmittedItem& item : state.submittedItems) {
    if (item.id == wanted) return &item;
  }
  return nullptr;
}
