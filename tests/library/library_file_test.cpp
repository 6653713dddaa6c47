/*
 * Checks how a library file becomes a Library: errors, defaults, sorting, preferences and the
 * details of each game. Tests take one of two routes. The fixture's read() writes a real file and
 * calls readLibrary, which goes through it game by game, while fromText() parses the whole text
 * into a tree and calls readLibraryDocument. One test near the end runs the same documents down
 * both routes and expects equal results, so a change to one route has to be matched in the other.
 */
#include "library/library_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/json.h"

namespace {

// A library file in a fresh temporary folder, removed afterwards.
class LibraryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture do not share files when
    // they run side by side.
    dir_ = std::filesystem::temp_directory_path() /
           ("kv-lib-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Library read(const std::string& text, const std::string& name = "games.json") {
    std::string path = (dir_ / name).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readLibrary opens it. Binary mode keeps line ends as they are on Windows.
    std::ofstream(path, std::ios::binary) << text;
    return readLibrary(path);
  }

  std::filesystem::path dir_;
};

// Goes without a file, so these tests need no fixture. A parse failure is reported here, and the
// document reader then still runs on whatever root holds.
Library fromText(const std::string& text) {
  JsonValue root;
  std::string error;
  EXPECT_TRUE(parseJson(text, root, error)) << error;
  return readLibraryDocument(root);
}

TEST_F(LibraryFile, ReportsUnreadableAndInvalidFiles) {
  std::string missing = (dir_ / "none.json").string();
  Library a = readLibrary(missing);
  EXPECT_EQ(a.error, "Could not read " + missing);
  // noGames means the file was read and lists no games. It stays false after a failure, so a
  // caller can tell an empty library from one that could not be read.
  EXPECT_FALSE(a.noGames);

  Library b = read("");
  EXPECT_EQ(b.error, "library.json is not valid JSON (unexpected end)");
  EXPECT_FALSE(b.noGames);
  EXPECT_TRUE(b.games.empty());

  Library c = read("{\"games\":[{\"id\":\"ember\"}]} x");
  EXPECT_EQ(c.error, "library.json is not valid JSON (trailing characters)");
  // The game itself is complete and well formed; the fault comes after it. A failed read must
  // still return no games, not the ones gathered up to that point.
  EXPECT_TRUE(c.games.empty());

  Library d = read("{\"games\":[]}");
  EXPECT_EQ(d.error, "");
  EXPECT_TRUE(d.noGames);
}

TEST(LibraryDocument, SortsGamesStablyByOrder) {
  Library lib = fromText(R"({"games":[
      {"id":"a","order":2},{"id":"b","order":1},{"id":"c","order":2},{"id":"d","order":-1},{"id":"e","order":1}]})");
  std::string ids;
  for (const GameEntry& g : lib.games) ids += g.id;
  // Order -1 puts d first, then b and e with 1, then a and c with 2. Games with equal order keep
  // their place in the file, which an unstable sort would not promise.
  EXPECT_EQ(ids, "dbeac");
  EXPECT_FALSE(lib.noGames);
}

TEST(LibraryDocument, FillsDefaultsForMissingOrMistypedKeys) {
  Library lib = fromText(R"({"games":[
      {"id":"x","year":2007.9,"program":""},
      {"id":"y","year":"2007","program":"GAME.elf","state":"Built"},
      7,
      {"id":"z","state":"needs_attention","supported":1,"untested":true}]})");
  // The bare 7 still makes an entry, filled with defaults, so the count is 4. None of the items
  // gives an order, so they stay in file order and the indexes below match the text.
  ASSERT_EQ(lib.games.size(), 4u);
  // A number is cut to its whole part, 2007.9 to 2007, but the string "2007" is not converted and
  // leaves 0. An empty program name counts as missing and gets the default. In the same way the
  // number 1 does not make supported true.
  EXPECT_EQ(lib.games[0].year, 2007);
  EXPECT_EQ(lib.games[0].details().program, "EBOOT.elf");
  EXPECT_EQ(lib.games[1].year, 0);
  EXPECT_EQ(lib.games[1].details().program, "GAME.elf");
  EXPECT_EQ(lib.games[1].state, GameState::Other);
  EXPECT_EQ(lib.games[2].id, "");
  EXPECT_EQ(lib.games[2].details().program, "EBOOT.elf");
  EXPECT_EQ(lib.games[3].state, GameState::NeedsAttention);
  EXPECT_FALSE(lib.games[3].supported);
  EXPECT_TRUE(lib.games[3].untested);
}

TEST(LibraryDocument, ReadsEveryStateWord) {
  const std::pair<const char*, GameState> cases[] = {
      {"wrong_version", GameState::WrongVersion}, {"not_ported", GameState::NotPorted},
      {"ready_to_build", GameState::ReadyToBuild}, {"building", GameState::Building},
      {"built", GameState::Built},                 {"port_updated", GameState::PortUpdated},
      {"needs_attention", GameState::NeedsAttention}, {"", GameState::Other},
      {"BUILT", GameState::Other},
  };
  // The words are matched exactly, capitals included. An empty or unknown word gives Other and no
  // error.
  for (const auto& [word, state] : cases) EXPECT_EQ(gameStateFromString(word), state) << word;
}

TEST(LibraryDocument, ReadsLocationsAndPreferences) {
  Library none = fromText(R"({"games":[]})");
  EXPECT_TRUE(none.libraryFolders.empty());
  // The search is on when the key is absent, so this default must hold for a document without
  // locations.
  EXPECT_TRUE(none.emulatorAutoSearch);

  Library lib = fromText(R"({"port_version":"0.4.3","locations":{
      "library_folders":["D:\\Games\\", 5, ""], "excluded":["x"], "rpcs3_folders":[],
      "rpcs3_auto":"false", "build":"B", "saves":"S", "logs":"L", "art_cache":"A"},
      "prefs":{"theme":"Dark","interface_size":"large","debug_info":"on","update_check":"on","language":"pt_BR"},
      "scan_problems":["", 4, "Could not open D:\\"]})");
  EXPECT_EQ(lib.portVersion, "0.4.3");
  // All three entries stay, and the number 5 becomes an empty string. The scan problems below are
  // treated differently: empty and non-text entries are dropped, which leaves one of three.
  ASSERT_EQ(lib.libraryFolders.size(), 3u);
  EXPECT_EQ(lib.libraryFolders[0], "D:\\Games\\");
  EXPECT_EQ(lib.libraryFolders[1], "");
  // The file holds the text "false", not a boolean, so the default of true stands. The last check
  // of this test shows that a real false turns the search off.
  EXPECT_TRUE(lib.emulatorAutoSearch);
  EXPECT_EQ(lib.buildFolder, "B");
  EXPECT_EQ(lib.artCacheFolder, "A");
  EXPECT_EQ(lib.themePreference, "Dark");
  EXPECT_EQ(lib.interfaceSizePreference, "large");
  EXPECT_EQ(lib.languagePreference, "pt_BR");
  EXPECT_EQ(none.languagePreference, "");
  ASSERT_EQ(lib.scanProblems.size(), 1u);
  EXPECT_EQ(lib.scanProblems[0], "Could not open D:\\");

  EXPECT_FALSE(fromText(R"({"locations":{"rpcs3_auto":false}})").emulatorAutoSearch);
}

TEST(LibraryDocument, ReadsOtherProjectsOnlyWhenSwitchedOn) {
  // Both documents carry the same list, so the switch alone makes the difference. It must be
  // exactly "on"; "On" leaves the list unread. The second project has an empty id and is skipped
  // even when the switch is on.
  const char* projects = R"("unofficial":[{"id":"p1","title":"T","licence":"MIT","requires":"r"},{"id":""}])";
  Library off = fromText(std::string(R"({"prefs":{"unofficial":"On"},)") + projects + "}");
  EXPECT_FALSE(off.unofficialEnabled);
  EXPECT_TRUE(off.unofficialProjects.empty());
  Library on = fromText(std::string(R"({"prefs":{"unofficial":"on"},)") + projects + "}");
  EXPECT_TRUE(on.unofficialEnabled);
  ASSERT_EQ(on.unofficialProjects.size(), 1u);
  EXPECT_EQ(on.unofficialProjects[0].licence, "MIT");
  EXPECT_EQ(on.unofficialProjects[0].requiresText, "r");
}

TEST(LibraryDocument, ReadsSlotMapsBuildAndChildren) {
  Library lib = fromText(R"({"games":[{"id":"collection",
      "overrides":{"disc":null,"update":5,"eboot":"E","other":"o"},
      "sources":{"saves":"S"},
      "files":{"disc":"D","eboot":"P"},
      "build":{"exe":"game.exe","exe_sha256":"ab"},
      "igdb":{"game":12345678901},
      "children":[{"id":"c2","order":2},{"id":"c1","order":1,"estimate":{"minutes":12.5,"disk_gb":1.5}}]},
      {"id":"plain","build":null}]})");
  ASSERT_EQ(lib.games.size(), 2u);
  const GameEntry& g = lib.games[0];
  // Null and a wrong type differ: null leaves the slot out of the map, while the number 5 puts in
  // an empty text. A name that is not a known slot, such as "other", is dropped.
  EXPECT_EQ(g.details().overrides.count("disc"), 0u);
  ASSERT_EQ(g.details().overrides.count("update"), 1u);
  EXPECT_EQ(g.details().overrides.at("update"), "");
  EXPECT_EQ(g.details().overrides.at("eboot"), "E");
  EXPECT_EQ(g.details().overrides.count("other"), 0u);
  EXPECT_EQ(g.details().sources.at("saves"), "S");
  EXPECT_TRUE(g.details().suggested.empty());
  EXPECT_EQ(g.details().discFile, "D");
  EXPECT_EQ(g.details().programFile, "P");
  EXPECT_TRUE(g.hasBuild);
  EXPECT_EQ(g.details().buildProgram, "game.exe");
  // This id is larger than 4294967295, so it would not survive a 32-bit field or the clamping
  // asInt().
  EXPECT_EQ(g.coverServiceGame, 12345678901);
  ASSERT_EQ(g.children.size(), 2u);
  // Children are sorted by order just as games are, so c1 comes first although the file lists it
  // second. Its minutes are cut from 12.5 to 12, while the disk size keeps its fraction.
  EXPECT_EQ(g.children[0].id, "c1");
  EXPECT_TRUE(g.children[0].hasEstimate);
  EXPECT_EQ(g.children[0].estimateMinutes, 12);
  EXPECT_DOUBLE_EQ(g.children[0].estimateDiskGb, 1.5);
  EXPECT_FALSE(g.children[1].hasEstimate);
  // A build key with null counts as no build.
  EXPECT_FALSE(lib.games[1].hasBuild);
}

}  // namespace

namespace {

// Each game's id, title and order, in the library's order.
std::vector<std::string> gameLines(const Library& library) {
  std::vector<std::string> lines;
  for (const GameEntry& g : library.games) {
    // Joining the fields lets a single comparison cover a whole library and print readable
    // differences. The title id comes last, so a game without one ends in a bar, as in "a||1|".
    lines.push_back(g.id + "|" + g.title + "|" + std::to_string(g.order) + "|" + g.details().titleId);
  }
  return lines;
}

}  // namespace

// The file is read game by game, never as a whole tree; what comes out is
// what the document's tree gives.
TEST_F(LibraryFile, ReadGameByGameAsTheTreeReadsIt) {
  // Chosen for the places where the two routes could part: a repeated "games" key, a first "games"
  // that is no array, one nested under another key, items that are not objects, no "games" at all,
  // and an array as the root.
  const char* documents[] = {
      R"({"games":[{"id":"b","order":2,"title_id":"BLES1"},{"id":"a","order":1},{"id":"c","order":2}]})",
      R"({"games":[{"id":"first"}],"games":[{"id":"second"}]})",
      R"({"games":"none","games":[{"id":"second"}]})",
      R"({"prefs":{"games":[{"id":"not a game"}]},"games":[5,null,{"id":"x"}]})",
      R"({"games":[]})",
      R"({"port_version":"0.4.3"})",
      R"([{"games":[{"id":"inside an array"}]}])",
      R"({"games":[{"id":"a","children":[{"id":"c2","order":2},{"id":"c1","order":1}]}]})",
  };
  for (const char* text : documents) {
    Library streamed = read(text);
    Library tree = fromText(text);
    EXPECT_EQ(streamed.error, "") << text;
    EXPECT_EQ(gameLines(streamed), gameLines(tree)) << text;
    EXPECT_EQ(streamed.noGames, tree.noGames) << text;
    EXPECT_EQ(streamed.portVersion, tree.portVersion) << text;
  }
  // Agreement alone would also hold if both routes were wrong in the same way, so one result is
  // spelled out. Here a moves ahead with order 1, and b and c keep their file order.
  EXPECT_EQ(gameLines(read(documents[0])), (std::vector<std::string>{"a||1|", "b||2|BLES1", "c||2|"}));
  EXPECT_EQ(read(documents[7]).games[0].children[0].id, "c1");
}

// A realistic large library opens: 47,000 games of the demo's size, 35 MB.
TEST_F(LibraryFile, ALibraryOfFortySevenThousandGamesOpens) {
  std::string text = "{\n  \"games\": [\n";
  char game[1024];
  for (int i = 0; i < 47000; ++i) {
    // The comma goes in front of each game except the first, because the reader refuses one after
    // the last item. The number i fills the eight remaining places, so ids, order and paths can be
    // checked from the index alone.
    std::snprintf(game, sizeof game,
                  "%s    {\n      \"id\": \"game-%05d\",\n      \"title\": \"Brakkus: Ember Road %05d\",\n"
                  "      \"year\": 2007,\n      \"order\": %d,\n      \"supported\": true,\n"
                  "      \"state\": \"built\",\n      \"title_id\": \"BLES%05d\",\n      \"version\": \"01.02\",\n"
                  "      \"files\": {\n        \"disc\": \"demo/games/Ember Road %05d\",\n"
                  "        \"update\": \"demo/updates/BLES%05d\",\n"
                  "        \"eboot\": \"demo/games/Ember Road %05d/EBOOT.elf\"\n      },\n"
                  "      \"build\": {\n        \"exe\": \"games/game-%05d/ember.exe\",\n"
                  "        \"port_version\": \"0.4.3\",\n        \"exe_sha256\": \"\",\n"
                  "        \"built_at\": \"2026-12-29T20:15:00Z\",\n        \"release\": \"0.4.3\"\n      },\n"
                  "      \"playability\": \"playable\",\n      \"playability_note\": \"Runs at full speed on a mid-range PC.\",\n"
                  "      \"estimate\": {\n        \"minutes\": 18,\n"
                  "        \"disk_gb\": 6.5\n      }\n    }",
                  i ? ",\n" : "", i, i, i, i, i, i, i, i);
    text += game;
  }
  text += "\n  ]\n}\n";
  // Guards the test itself: 35,000,000 bytes over 47,000 games is about 745 bytes each, so a
  // shortened template would stop here and not pass as a large library.
  ASSERT_GT(text.size(), 35000000u);
  Library library = read(text);
  EXPECT_EQ(library.error, "");
  ASSERT_EQ(library.games.size(), 47000u);
  EXPECT_EQ(library.games[46999].id, "game-46999");
  EXPECT_EQ(library.games[46999].details().discFile, "demo/games/Ember Road 46999");
  // A vector grown item by item usually ends with spare capacity. Equal numbers show that room was
  // made from the item count before the games were added.
  EXPECT_EQ(library.games.capacity(), library.games.size()) << "the list was made as long as it is at once";
}
