/*
 * Moves cover requests from the main thread to a single detached worker and brings the pixels back
 * as textures. queueCover fills the mailbox's wanted queue, the worker decodes each request into
 * ready, and foldCoverArt or awaitCovers installs the results. The mailbox lock guards only that
 * exchange; game entries and textures are touched solely by the functions that take the launcher
 * state, never by the worker. A request carries its game's id rather than a pointer, because the
 * library may change while the picture is being decoded.
 */
#include "ui/kit/cover_loader.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "engine/main_wake.h"
#include "engine/process_runner.h"
#include "library/game_status.h"
#include "ui/launcher_state.h"
#include "ui/kit/png_file.h"

namespace {

// One worker at a time takes the queue in order until it is empty.
void runWorker(const std::shared_ptr<CoverMailbox>& mailbox, const std::shared_ptr<ProcessGate>& gate) {
  for (;;) {
    CoverRequest request;
    {
      std::lock_guard<std::mutex> hold(mailbox->lock);
      if (mailbox->wanted.empty()) {
        // Cleared under the same lock as the empty check. Otherwise a request queued in between
        // would see a worker still running, start none, and stay in the queue.
        mailbox->decoding = false;
        break;
      }
      request = std::move(mailbox->wanted.front());
      mailbox->wanted.pop_front();
    }
    // Decoded with the lock free, so that the frame can queue and collect meanwhile.
    CoverPicture picture = decodeCover(request);
    {
      std::lock_guard<std::mutex> hold(mailbox->lock);
      mailbox->ready.push_back(std::move(picture));
    }
    mailbox->changed.notify_all();
    // Does nothing once the window has closed.
    wakeMainLoop(*gate);
  }
  mailbox->changed.notify_all();
  releaseWorkerThread();
}

void startWorker(LauncherState& state) {
  // The thread is detached, so it holds its own copies of the mailbox and gate pointers and never
  // refers to the state.
  std::thread([mailbox = state.coverMailbox, gate = state.runs.processGate] { runWorker(mailbox, gate); }).detach();
}

GameEntry* findGame(LauncherState& state, const std::string& id) {
  for (GameEntry& game : state.library.games) {
    if (game.id == id) return &game;
  }
  return nullptr;
}

// The surface only borrows the pixels, so it is destroyed here while they still exist; the texture
// has its own copy. On little-endian machines this format means bytes in the order red, green,
// blue, alpha. Returns null on failure.
SDL_Texture* makeTexture(SDL_Renderer* renderer, std::vector<uint8_t>& pixels, PixelSize size) {
  SDL_Surface* surface =
      SDL_CreateSurfaceFrom(size.width, size.height, SDL_PIXELFORMAT_ABGR8888, pixels.data(), size.width * 4);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_DestroySurface(surface);
  return texture;
}

void install(LauncherState& state, CoverPicture& picture) {
  GameEntry* game = findGame(state, picture.request.id);
  // A game that left the library, or names another file now.
  if (!game || coverFile(*game) != picture.request.file) return;
  game->coverPending = false;
  game->coverTried = true;
  if (picture.colour.empty()) {
    // A failed larger copy leaves the smaller one, and is not asked for again.
    game->coverFullSize = true;
    return;
  }
  releaseCoverTextures(*game);
  game->coverTexture = makeTexture(state.renderer, picture.colour, picture.size);
  // The grey copy is drawn only in place of a missing colour one, so it is
  // made only then.
  if (!game->coverTexture) {
    greyPixels(picture.colour.data(), picture.size.width, picture.size.height, picture.size.width * 4);
    game->greyTexture = makeTexture(state.renderer, picture.colour, picture.size);
  }
  game->coverWidth = picture.size.width;
  game->coverHeight = picture.size.height;
  // The requested box is stored, not the picture's size, because loadCover compares box with box.
  game->coverBoxWidth = picture.request.box.width;
  game->coverBoxHeight = picture.request.box.height;
  game->coverFullSize = picture.fullSize;
}

void installReady(LauncherState& state) {
  std::vector<CoverPicture> ready;
  {
    std::lock_guard<std::mutex> hold(state.coverMailbox->lock);
    // Swapped out so that the slower texture work runs without holding up the worker.
    ready.swap(state.coverMailbox->ready);
  }
  for (CoverPicture& picture : ready) install(state, picture);
}

// A queued picture whose tile scrolled away before its turn is not decoded;
// it is asked for again when it comes back.
void dropUnseen(LauncherState& state, int lastFrame) {
  std::vector<GameEntry*> dropped;
  {
    std::lock_guard<std::mutex> hold(state.coverMailbox->lock);
    std::erase_if(state.coverMailbox->wanted, [&](const CoverRequest& r) {
      GameEntry* game = findGame(state, r.id);
      // With lastFrame 100, a game last drawn in frame 99 loses its request. One the worker has
      // already taken is no longer in the queue and still arrives.
      if (game && game->coverDrawnFrame >= lastFrame) return false;
      if (game) dropped.push_back(game);
      return true;
    });
  }
  for (GameEntry* game : dropped) {
    game->coverPending = false;
    // Without a texture, loadCover asks again only if this is cleared. With one, its test for a
    // larger box is enough.
    if (!game->coverTexture && !game->greyTexture) game->coverTried = false;
  }
}

// Counts all textures but releases only those neither drawn last frame nor awaiting a picture, so
// the total can stay above the budget. The budget of 4194304 bytes holds sixteen covers of 256 by
// 256, at 262144 bytes each.
void keepWithinBudget(LauncherState& state, int lastFrame) {
  size_t used = 0;
  std::vector<GameEntry*> candidates;
  for (GameEntry& game : state.library.games) {
    used += coverBytes(game);
    // What the last frame drew stays, budget or not.
    if (coverBytes(game) > 0 && game.coverDrawnFrame < lastFrame && !game.coverPending) candidates.push_back(&game);
  }
  if (used <= kCoverBudgetBytes) return;
  std::sort(candidates.begin(), candidates.end(),
            [](const GameEntry* a, const GameEntry* b) { return a->coverDrawnFrame < b->coverDrawnFrame; });
  for (GameEntry* game : candidates) {
    if (used <= kCoverBudgetBytes) break;
    // Subtracted before the release, since coverBytes counts only textures still held.
    used -= coverBytes(*game);
    releaseCoverTextures(*game);
    game->coverTried = false;
  }
}

}  // namespace

// Empty when the game has neither, which loadCover takes as having no cover.
const std::string& coverFile(const GameEntry& game) { return !game.details().background.empty() ? game.details().background : game.details().icon; }

size_t coverBytes(const GameEntry& game) {
  const size_t one = static_cast<size_t>(game.coverWidth) * static_cast<size_t>(game.coverHeight) * 4;
  return (game.coverTexture ? one : 0) + (game.greyTexture ? one : 0);
}

CoverPicture decodeCover(const CoverRequest& request) {
  CoverPicture picture;
  picture.request = request;
  // A picture larger than its box is averaged down row by row as it is read.
  RgbaShrink shrink;
  PngRows rows{[&](int width, int height) {
                 picture.size = coverKeptSize(width, height, request.box);
                 picture.fullSize = picture.size.width == width && picture.size.height == height;
                 if (!picture.fullSize) shrink = startShrink({width, height}, picture.size);
                 // True asks for the rows one at a time through the second callback; at full size
                 // the whole picture is taken from png.rgba instead.
                 return !picture.fullSize;
               },
               [&shrink](int y, const uint8_t* rgba) { shrinkRow(shrink, y, rgba); }};
  PngPixels png;
  std::string error;
  // The size may already be set here, so failure is told by the empty colour alone.
  if (!readPngFile(request.file, png, error, &rows)) return picture;
  if (picture.fullSize) {
    picture.colour = std::move(png.rgba);
  } else {
    picture.colour.resize(static_cast<size_t>(picture.size.width) * static_cast<size_t>(picture.size.height) * 4);
    finishShrink(shrink, picture.colour.data());
  }
  return picture;
}

void queueCover(LauncherState& state, CoverRequest request) {
  bool start = false;
  {
    std::lock_guard<std::mutex> hold(state.coverMailbox->lock);
    state.coverMailbox->wanted.push_back(std::move(request));
    // Sets the flag and yields its old value in one step under the lock, so only the caller that
    // finds it false starts a worker.
    start = !std::exchange(state.coverMailbox->decoding, true);
  }
  if (start) startWorker(state);
}

void foldCoverArt(LauncherState& state) {
  const int lastFrame = ImGui::GetFrameCount() - 1;
  // Installing first lets new textures count towards the budget, and dropping next clears pending
  // marks, so those games can be released in the same pass.
  installReady(state);
  dropUnseen(state, lastFrame);
  keepWithinBudget(state, lastFrame);
}

void awaitCovers(LauncherState& state, std::chrono::milliseconds limit) {
  {
    CoverMailbox& mailbox = *state.coverMailbox;
    std::unique_lock<std::mutex> hold(mailbox.lock);
    // The worker clears the flag only after its last picture is in ready, so a wait that ends in
    // time misses none. On timeout, whatever has finished is installed.
    mailbox.changed.wait_for(hold, limit, [&mailbox] { return !mailbox.decoding; });
  }
  // Outside the block above, because installReady takes the same lock, which is not recursive.
  installReady(state);
}
