// Damaged files the engine or the disk may leave: a library.json read at
// start or again later, and cover pictures. Each gives its sentence (or the
// placeholder), leaves the file as it was, and the frames go on.
#include <gtest/gtest.h>
#include <imgui_internal.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include "engine_support.h"
#include "ui/kit/cover_art.h"
#include "ui/kit/cover_loader.h"
#include "ui/cover_support.h"
#include "ui/engine_fold.h"
#include "ui/kit/palette.h"

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string demoLibrary() { return fileBytes(std::string(KV_SOURCE_DIR) + "/demo/library.json"); }


// The last frame drew the launcher's window through to its end.
bool drewTheWindow() {
  const ImGuiWindow* root = ImGui::FindWindowByName("root");
  return root && root->LastFrameActive == ImGui::GetFrameCount();
}

struct BadLibrary {
  const char* what;
  std::string text;
  std::string error;
};

std::vector<BadLibrary> badLibraries() {
  const std::string demo = demoLibrary();
  // Cut inside the first title's text.
  const size_t cut = demo.find("\"title\"") + 12;
  std::string binary = "\x89PNG\r\n\x1a\n";
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  // The runaway a looping engine could write: game after game, 100 MB of them.
  const std::string game = R"({"id":"ember","title":"Brakkus: Ember","state":"built","order":1},)";
  std::string huge = R"({"games":[)";
  while (huge.size() < (size_t{100} << 20)) huge += game;
  huge.back() = ']';
  huge += '}';
  // Any item of the list is a game, so a short file can ask for many records.
  std::string tooMany = R"({"games":[)";
  for (int i = 0; i < 300000; ++i) tooMany += i ? ",0" : "0";
  tooMany += "]}";
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += R"({"id":"g","children":[)";
  for (int i = 0; i < 100000; ++i) nested += "]}";
  return {
      {"truncated", demo.substr(0, cut), "library.json is not valid JSON (unterminated string)"},
      {"empty", "", "library.json is not valid JSON (unexpected end)"},
      {"binary", binary, "library.json is not valid JSON (value expected)"},
      {"100 MB", huge, "library.json is too large (over 64 MB)"},
      {"300,000 games in 600 KB", tooMany, "library.json holds too many games (over 250000)"},
      {"nested 100,000 deep", "{\"games\":[" + nested + "]}", "library.json is not valid JSON (nesting too deep)"},
  };
}

TEST(LibraryFaults, AtStartTheErrorStandsInForTheGames) {
  std::string folder = makeTempFolder();
  for (const BadLibrary& bad : badLibraries()) {
    SCOPED_TRACE(bad.what);
    std::string path = folder + "/library.json";
    writeFile(path, bad.text);
    UiHarness ui;
    ui.state.places.libraryPath = path;
    ui.state.library = readLibrary(path);
    EXPECT_EQ(ui.state.library.error, bad.error);
    EXPECT_TRUE(ui.state.library.games.empty());
    EXPECT_FALSE(ui.state.library.noGames);
    runLauncherFrame(ui);
    EXPECT_TRUE(drewTheWindow());
    EXPECT_TRUE(fileBytes(path) == bad.text);
  }
}

TEST(LibraryFaults, AReloadKeepsTheGamesItHadAndSaysWhy) {
  std::string folder = makeTempFolder();
  for (const BadLibrary& bad : badLibraries()) {
    SCOPED_TRACE(bad.what);
    std::string path = folder + "/library.json";
    writeFile(path, demoLibrary());
    UiHarness ui;
    LauncherState& s = ui.state;
    s.places.libraryPath = path;
    s.library = readLibrary(path);
    const size_t games = s.library.games.size();
    ASSERT_GT(games, 0u);
    runLauncherFrame(ui);
    writeFile(path, bad.text);
    reloadLibrary(s);
    EXPECT_EQ(s.runs.toast.text, "Could not reload the library: " + bad.error);
    EXPECT_EQ(s.library.games.size(), games);
    EXPECT_TRUE(s.library.error.empty());
    runLauncherFrame(ui);
    EXPECT_TRUE(drewTheWindow());
    EXPECT_TRUE(fileBytes(path) == bad.text);
  }
}

// A PNG's header chunk with a new size and its checksum made to match, so the
// reader believes it.
std::string withClaimedSize(std::string png, uint32_t width, uint32_t height) {
  auto put32 = [&png](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  put32(29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  return png;
}

TEST(CoverFaults, ADamagedPictureGivesThePlaceholder) {
  std::string folder = makeTempFolder();
  const std::string good = fileBytes(writePicture(folder + "/good.png", 64, 48, 200, 100, 50));
  const std::string large = fileBytes(writePicture(folder + "/large.png", 1920, 1080, 200, 100, 50));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() * 3 / 5)},
      {"cut inside its header", good.substr(0, 20)},
      {"claims 4096 by 4096 pixels", withClaimedSize(good, 4096, 4096)},
      {"claims 60000 by 60000 pixels", withClaimedSize(good, 60000, 60000)},
      {"a large picture truncated", large.substr(0, large.size() / 2)},
      {"not a PNG file", std::string("GIF89a") + std::string(200, '\x01')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = folder + "/cover.png";
    writeFile(path, c.bytes);
    CoverHarness h;
    h.ui.state.runs.captureMode = true;
    h.ui.state.library.games = {testGame("ember", GameState::Built)};
    h.ui.state.library.games[0].editDetails().background = path;
    const GameEntry& game = h.ui.state.library.games[0];
    coverFrame(h.ui, [](LauncherState& s) {
      ImDrawList* dl = ImGui::GetWindowDrawList();
      GameEntry& g = s.library.games[0];
      loadCover(s, g, ImVec2(220, 60));
      drawTileArt(s, dl, ImVec2(0, 0), ImVec2(220, 60), g, 1.0f);
      loadCover(s, g, ImVec2(104, 144));
      drawPortraitArt(s, dl, ImVec2(0, 100), ImVec2(104, 244), g);
    });
    EXPECT_TRUE(game.coverTried);
    EXPECT_FALSE(game.coverPending);
    EXPECT_EQ(game.coverTexture, nullptr);
    EXPECT_EQ(game.greyTexture, nullptr);
    // The placeholder's gradient ends in its fixed dark colour.
    EXPECT_FALSE(verticesOfColour(paletteColour(0x080B13FFu)).empty());
    EXPECT_TRUE(fileBytes(path) == c.bytes);
  }
}

// The window closes while the worker waits on a picture (a named pipe it
// reads from): the state goes, the worker finishes afterwards, and what it
// hands back lands in the mailbox it shares, touching nothing freed.
TEST(CoverFaults, QuittingWhileAPictureDecodes) {
  std::string folder = makeTempFolder();
  const std::string bytes = fileBytes(writePicture(folder + "/art.png", 1920, 1080, 200, 100, 50));
  const std::string pipe = folder + "/held.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::shared_ptr<CoverMailbox> mailbox;
  {
    CoverHarness h;
    LauncherState& s = h.ui.state;
    s.library.games = {testGame("ember", GameState::Built)};
    s.library.games[0].editDetails().background = pipe;
    coverFrame(h.ui, [](LauncherState& st) { loadCover(st, st.library.games[0], ImVec2(258, 60)); });
    ASSERT_TRUE(s.library.games[0].coverPending);
    mailbox = s.coverMailbox;
    closeProcessGate(*s.runs.processGate);
  }
  std::ofstream(pipe, std::ios::binary) << bytes;
  bool done = false;
  for (int i = 0; i < 120000 / 5 && !done; ++i) {
    SDL_Delay(5);
    std::lock_guard<std::mutex> hold(mailbox->lock);
    done = !mailbox->decoding;
  }
  ASSERT_TRUE(done);
  std::lock_guard<std::mutex> hold(mailbox->lock);
  ASSERT_EQ(mailbox->ready.size(), 1u);
  EXPECT_EQ(mailbox->ready[0].size.width, 305);
  EXPECT_FALSE(mailbox->ready[0].colour.empty());
}

}  // namespace
