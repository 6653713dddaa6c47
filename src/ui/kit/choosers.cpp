#include "ui/kit/choosers.h"

#include <SDL3/SDL.h>

#include "engine/engine_runs.h"
#include "ui/launcher_state.h"

namespace {

// SDL reads the filters until the dialog answers, so they outlive the call.
constexpr SDL_DialogFileFilter kProgramFilters[] = {{"Game program", "exe"}, {"All files", "*"}};

// Keyed answers name their target in the key; the slot is left unused.
constexpr int32_t kKeyedSlot = -1;

}  // namespace

void openFolderChooser(LauncherState& state, const std::string& key) {
  SDL_ShowOpenFolderDialog(dialogCallback, newDialogRequest(state.runs, kKeyedSlot, key), state.window, nullptr, false);
}

void openProgramChooser(LauncherState& state, const std::string& key) {
  SDL_ShowOpenFileDialog(dialogCallback, newDialogRequest(state.runs, kKeyedSlot, key), state.window, kProgramFilters,
                         2, nullptr, false);
}
