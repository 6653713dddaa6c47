// Keyboard and controller navigation: the per-frame record of the kit's items.
#pragma once

#include <string>

struct LauncherState;

// Records the item just submitted under the part of `label` before "##".
void registerItem(LauncherState& state, const std::string& label);

// Forgets the items of the last frame; the frame calls it first.
void clearItems(LauncherState& state);
