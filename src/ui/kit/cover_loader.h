// Cover pictures decoded and scaled on a worker thread, handed to the frame
// through a mailbox, and kept as textures within a budget.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "ui/kit/cover_scale.h"

struct GameEntry;
struct LauncherState;

// Texture pixels kept for covers; beyond it the least recently drawn go.
inline constexpr size_t kCoverBudgetBytes = size_t{4} << 20;

struct CoverRequest {
  std::string id;
  std::string file;
  PixelSize box;
};

// What the worker made of a request; no pixels when the file failed.
struct CoverPicture {
  CoverRequest request;
  PixelSize size;
  bool fullSize = false;
  std::vector<uint8_t> colour;
};

// Used under `lock` only; `decoding` is true while a worker runs.
struct CoverMailbox {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<CoverRequest> wanted;
  std::vector<CoverPicture> ready;
  bool decoding = false;
};

// The worker's whole job for one request.
CoverPicture decodeCover(const CoverRequest& request);

// Queues the request, starting the worker when none runs.
void queueCover(LauncherState& state, CoverRequest request);

// Once per frame, before drawing: installs the finished pictures, drops the
// queued ones no longer on screen, and releases textures over the budget.
void foldCoverArt(LauncherState& state);

// Capture mode: waits, at most `limit`, for the worker to finish everything
// queued, then installs it.
void awaitCovers(LauncherState& state, std::chrono::milliseconds limit);

// The file a game's cover comes from: its background, else its icon.
const std::string& coverFile(const GameEntry& game);

// Texture bytes a game's cover holds.
size_t coverBytes(const GameEntry& game);
