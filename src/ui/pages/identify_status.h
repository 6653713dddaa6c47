// The add-game drawer's path line once the engine has said what the path holds.
#pragma once

#include <cstddef>
#include <string>

#include "engine/identify.h"
#include "library/library_file.h"
#include "ui/pages/add_game_rules.h"

struct LauncherState;

enum class PathField { GameFiles = 0, Update = 1 };

// `base` is the line without the engine's word (also what an engine without
// identify leaves); `answer` is null until it has answered.
PathStatus identifiedStatus(const PathStatus& base, const std::string& value, bool pending,
                            const IdentifyAnswer* answer, PathField field, const GameEntry& game);

// The line of a drawer field as it stands, asking for its path when due.
PathStatus fieldStatus(LauncherState& state, const GameEntry& game, PathField field, const PathStatus& base,
                       const std::string& value, double now);
