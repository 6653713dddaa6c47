// The library read again, and the settings and online documents.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_answers.h"
#include "engine_support.h"
#include "settings/settings_models.h"
#include "ui/engine_fold.h"

namespace {

// The document starts on the second line of the output, after a warning. The input also mixes in
// what the reader has to put up with: a number where text is expected, keys given twice, a game
// without settings, a game that is no object, and an unknown key.
TEST(SettingsAnswer, ReadsTheDocumentAfterAnyLeadingText) {
  LauncherState state;
  state.settings.loading = true;
  state.settings.error = "old";
  readSettingsAnswer(state.settings, R"(warning: slow disk
{"shared_folder":"/s","defaults":{"display.mode":"windowed","mouse.sensitivity":2,"display.vsync":"on"},
 "shared":{"display.mode":"borderless","display.mode":"fullscreen"},
 "games":{"ember":{"mouse.look":"off"},"jade":{},"ash":"x","ember":{"mouse.invert_y":"on"}},
 "extra":1})");
  const SettingsModel& m = state.settings;
  EXPECT_TRUE(m.loaded);
  EXPECT_FALSE(m.loading);
  EXPECT_TRUE(m.error.empty());
  EXPECT_EQ(m.sharedFolder, "/s");
  // A value that is not text keeps its key but loses its value: the sensitivity of 2 becomes an
  // empty string.
  EXPECT_EQ(m.defaults, (std::map<std::string, std::string>{
                            {"display.mode", "windowed"}, {"display.vsync", "on"}, {"mouse.sensitivity", ""}}));
  // Of a key given twice, the later value wins.
  EXPECT_EQ(m.shared, (std::map<std::string, std::string>{{"display.mode", "fullscreen"}}));
  // The two "ember" objects are merged, not replaced: mouse.look comes from the first and
  // mouse.invert_y from the second. The empty "jade" and the text "ash" leave no entry at all.
  EXPECT_EQ(m.games, (std::map<std::string, std::map<std::string, std::string>>{
                         {"ember", {{"mouse.look", "off"}, {"mouse.invert_y", "on"}}}}));
}

TEST(Answers, ABraceInAWarningBeforeTheDocumentIsNoStart) {
  // The document starts at a brace that is the first character of a line. The first two outputs
  // have earlier braces in the middle of a line, the second also a CRLF line end, and the third
  // starts at once. Each document carries both shared_folder and folder, so that the same text
  // serves the settings reader and the online reader.
  const std::string outputs[] = {
      "warning: {profile} not found\n{\"shared_folder\":\"/s\",\"folder\":\"/s\"}",
      "note: a { b\r\nwarning: }\n{\"shared_folder\":\"/s\",\"folder\":\"/s\"}\n",
      "{\"shared_folder\":\"/s\",\"folder\":\"/s\"}",
  };
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    LauncherState state;
    readSettingsAnswer(state.settings, output);
    EXPECT_EQ(state.settings.error, "");
    EXPECT_EQ(state.settings.sharedFolder, "/s");
    EXPECT_TRUE(readOnlineAnswer(state.online, state.onlineFields, output, false));
    EXPECT_EQ(state.online.folder, "/s");
  }
  // A brace inside a line is never where a document starts.
  LauncherState state;
  readSettingsAnswer(state.settings, "warning: {\"shared_folder\":\"/s\"}");
  EXPECT_EQ(state.settings.error, kUnreadableAnswer);
}

TEST(SettingsAnswer, AnAnswerReplacesEverything) {
  LauncherState state;
  state.settings.shared = {{"display.mode", "fullscreen"}};
  state.settings.games = {{"ember", {{"a", "b"}}}};
  // A list or a text where an object belongs counts as empty, and so does the missing "games":
  // nothing of the old model is merged in.
  readSettingsAnswer(state.settings, R"({"defaults":[1],"shared":"none"})");
  EXPECT_TRUE(state.settings.shared.empty());
  EXPECT_TRUE(state.settings.defaults.empty());
  EXPECT_TRUE(state.settings.games.empty());
}

TEST(SettingsAnswer, AnUnreadableAnswerKeepsTheValues) {
  // In order: nothing at all, no brace, a document cut short, and a whole document with text after
  // it. The last one is refused too, so the document must be the end of the output.
  for (const char* output : {"", "no document here", "{\"shared\":{", "{} trailing"}) {
    SCOPED_TRACE(output);
    LauncherState state;
    state.settings.loaded = true;
    state.settings.loading = true;
    state.settings.shared = {{"display.mode", "fullscreen"}};
    readSettingsAnswer(state.settings, output);
    // Loading ends even here, or the page would go on waiting for an answer that has already come.
    EXPECT_FALSE(state.settings.loading);
    EXPECT_EQ(state.settings.error, "The engine's answer could not be read.");
    EXPECT_EQ(state.settings.shared.at("display.mode"), "fullscreen");
    EXPECT_TRUE(state.settings.loaded);
  }
}

// The list of presets holds a bare 7 and an address that is a number, to show what becomes of
// entries of the wrong type.
const char* kOnline = R"(note
{"folder":"/shared","method":"repsn","repsn":{"server":"psn.example:3658","name":"Rook"},
 "community":{"active":"north","presets":[{"name":"north","address":"n.example","player_name":"R"},7,
  {"name":"south","address":5}]}})";

TEST(OnlineAnswer, FillsTheModel) {
  LauncherState state;
  state.online.loading = true;
  state.online.error = "old";
  ASSERT_TRUE(readOnlineAnswer(state.online, state.onlineFields, kOnline, false));
  const OnlineModel& m = state.online;
  EXPECT_TRUE(m.loaded);
  EXPECT_FALSE(m.loading);
  EXPECT_TRUE(m.error.empty());
  EXPECT_EQ(m.folder, "/shared");
  EXPECT_EQ(m.method, "repsn");
  EXPECT_EQ(m.server, "psn.example:3658");
  EXPECT_EQ(m.playerName, "Rook");
  EXPECT_EQ(m.activePreset, "north");
  // The 7 keeps its place as an empty preset, so "south" is still at index 2 as in the document.
  ASSERT_EQ(m.presets.size(), 3u);
  EXPECT_EQ(m.presets[0].playerName, "R");
  EXPECT_EQ(m.presets[1].name, "");
  EXPECT_EQ(m.presets[2].name, "south");
  EXPECT_EQ(m.presets[2].address, "");
  EXPECT_STREQ(state.onlineFields.server.data(), "psn.example:3658");
  EXPECT_STREQ(state.onlineFields.name.data(), "Rook");

  // A method that is not text falls back to "off", and a document without "community" clears the
  // three presets read before.
  ASSERT_TRUE(readOnlineAnswer(state.online, state.onlineFields, "{\"method\":3}", false));
  EXPECT_EQ(state.online.method, "off");
  EXPECT_TRUE(state.online.presets.empty());
}

TEST(OnlineAnswer, TypedTextSurvivesEveryAnswerButAFreshLoad) {
  LauncherState state;
  setTextField(state.onlineFields.server, "typed.example");
  // With true as the last argument a field that holds text is left alone, but an empty one is
  // still filled: the server stays as typed while the name becomes "Rook". With false, below, both
  // are overwritten.
  ASSERT_TRUE(readOnlineAnswer(state.online, state.onlineFields, kOnline, true));
  EXPECT_STREQ(state.onlineFields.server.data(), "typed.example");
  EXPECT_STREQ(state.onlineFields.name.data(), "Rook");
  ASSERT_TRUE(readOnlineAnswer(state.online, state.onlineFields, kOnline, false));
  EXPECT_STREQ(state.onlineFields.server.data(), "psn.example:3658");

  // A name too long for its field is cut, not refused: of 40 characters 31 stay.
  std::string longName(40, 'n');
  ASSERT_TRUE(readOnlineAnswer(state.online, state.onlineFields, "{\"repsn\":{\"name\":\"" + longName + "\"}}", false));
  EXPECT_EQ(std::string(state.onlineFields.name.data()), longName.substr(0, 31));
}

// Unlike readSettingsAnswer, this reader reports an unreadable answer only by returning false. It
// sets no error and leaves loading on, so ending the loading is up to the caller.
TEST(OnlineAnswer, WithoutADocumentNothingChanges) {
  LauncherState state;
  state.online.method = "community";
  state.online.loading = true;
  EXPECT_FALSE(readOnlineAnswer(state.online, state.onlineFields, "Traceback: boom", false));
  EXPECT_FALSE(readOnlineAnswer(state.online, state.onlineFields, "{\"method\":", false));
  EXPECT_EQ(state.online.method, "community");
  EXPECT_TRUE(state.online.loading);
  EXPECT_FALSE(state.online.loaded);
}

// A library file in a folder of its own, already read once: "ash" at index 0 and the built "ember"
// at index 1. A test writes the file anew and then calls reloadLibrary.
struct Reloading {
  LauncherState state;
  std::string folder = makeTempFolder();
  Reloading() {
    state.places.libraryPath = folder + "/library.json";
    state.places.baseFolder = "/base/";
    state.places.storageFolder = "/data/";
    write(R"({"games":[{"id":"ash","title":"Ash"},{"id":"ember","title":"Ember","state":"built"}]})");
    state.library = readLibrary(state.places.libraryPath);
  }
  void write(const std::string& text) { writeFile(state.places.libraryPath, text); }
};

TEST(ReloadLibrary, KeepsTheSelectedGameAndItsCover) {
  Reloading r;
  r.state.nav.selectedIndex = 1;
  // Made-up addresses, which the test only compares; no renderer or real texture is needed.
  auto* cover = reinterpret_cast<SDL_Texture*>(0x1234);
  auto* grey = reinterpret_cast<SDL_Texture*>(0x5678);
  r.state.library.games[1].coverTexture = cover;
  r.state.library.games[1].greyTexture = grey;
  r.state.library.games[1].coverTried = true;
  r.state.library.games[1].coverWidth = 300;
  // "new" comes first and pushes "ember" from index 1 to 2, and its title changes as well, so only
  // the id can tie the old record to the new one.
  r.write(R"({"locations":{"build":"/games/built"},
    "games":[{"id":"new","title":"New"},{"id":"ash","title":"Ash"},{"id":"ember","title":"Ember!","state":"ready_to_build"}]})");
  reloadLibrary(r.state);
  const auto& games = r.state.library.games;
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(r.state.nav.selectedIndex, 2);
  EXPECT_EQ(games[2].title, "Ember!");
  EXPECT_EQ(games[2].coverTexture, cover);
  EXPECT_EQ(games[2].greyTexture, grey);
  // Tried stays set, or the reloaded record would make its textures again.
  EXPECT_TRUE(games[2].coverTried);
  EXPECT_EQ(games[2].coverWidth, 300);
  // "ember" is no longer built in the new file, yet it stands at 1 right after the reload; the
  // game that was not there before starts at 0.
  EXPECT_EQ(games[2].colourFraction, 1.0f);
  EXPECT_EQ(games[0].colourFraction, 0.0f);
  EXPECT_EQ(r.state.places.gamesFolder, "/games/built");
  EXPECT_TRUE(r.state.runs.toast.text.empty());
}

TEST(ReloadLibrary, ARemovedGameLeavesTheIndexAsItWas) {
  Reloading r;
  r.state.nav.selectedIndex = 1;
  r.write(R"({"games":[{"id":"ash","title":"Ash"}]})");
  reloadLibrary(r.state);
  // Index 1 is now past the end of a list of one, so a reload alone does not promise that
  // selectedIndex names a game.
  EXPECT_EQ(r.state.nav.selectedIndex, 1);
  // Beside library.json, where the engine builds, not beside the launcher.
  EXPECT_EQ(r.state.places.gamesFolder, r.folder + "/games");
}

TEST(ReloadLibrary, AFailureKeepsTheOldLibraryAndSaysWhy) {
  Reloading r;
  r.state.nav.selectedIndex = 1;
  // A value that no library file here would give, so any change to it by the failed reload would
  // show.
  r.state.places.gamesFolder = "/kept";
  r.write("{\"games\":[");
  reloadLibrary(r.state);
  EXPECT_EQ(r.state.library.games.size(), 2u);
  EXPECT_EQ(r.state.nav.selectedIndex, 1);
  EXPECT_EQ(r.state.places.gamesFolder, "/kept");
  // Finding the text at position 0 checks only the start of the message; what the parser adds
  // after it may vary.
  EXPECT_EQ(r.state.runs.toast.text.rfind("Could not reload the library: library.json is not valid JSON", 0), 0u)
      << r.state.runs.toast.text;

  r.state.places.libraryPath = r.folder + "/gone.json";
  reloadLibrary(r.state);
  EXPECT_EQ(r.state.runs.toast.text, "Could not reload the library: Could not read " + r.folder + "/gone.json");
}

}  // namespace
