/*
 * Checks how an engine's answer about a path turns into the status line of a path field, and how
 * that answer is read out of the engine's output. The table tests share one route: answer() builds
 * the answer, expectLines() hands it to identifiedStatus() together with a folder already found
 * and the game jade(), and the verdict and text are compared. The later tests cover a check still
 * running, an unread answer, an empty path, a game inside a collection and the parsing by
 * readIdentifyAnswer(). No frame is drawn and no engine is started here.
 */
#include "ui/pages/identify_status.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/identify.h"

namespace {

IdentifyAnswer answer(const std::string& kind, const std::string& game, const std::string& gameTitle,
                      const std::string& version = "01.02", const std::string& problem = "") {
  IdentifyAnswer a;
  a.read = true;
  a.kind = kind;
  // With a game the ID is KVUS30404. Without one it depends on the kind: "unknown" gets an empty
  // ID, other kinds get XXXX99999. So answer("disc_folder", "", "") is a disc that has an ID but
  // no known game, and its expected line shows that ID in brackets.
  a.titleId = game.empty() && kind != "unknown" ? "XXXX99999" : game.empty() ? "" : "KVUS30404";
  a.title = "OTHER GAME";
  a.version = version;
  a.game = game;
  a.gameTitle = gameTitle;
  a.problem = problem;
  return a;
}

GameEntry jade() {
  GameEntry g;
  g.id = "jade";
  g.title = "Brakkus: Jade Verge";
  return g;
}

// One path line: what the engine said of the path, and the line and verdict the drawer shows.
struct LineCase {
  const char* name;
  IdentifyAnswer a;
  bool ok;
  std::string text;
};

// The folder's own text, "Found: a folder", is in none of the expected lines, so a passing case
// also shows that the answer's text took its place.
void expectLines(PathField field, const std::string& path, std::initializer_list<LineCase> cases) {
  const PathStatus folder{true, "Found: a folder"};
  for (const LineCase& c : cases) {
    const PathStatus st = identifiedStatus(folder, path, false, &c.a, field, jade());
    EXPECT_EQ(st.ok, c.ok) << c.name;
    EXPECT_EQ(st.text, c.text) << c.name;
    EXPECT_FALSE(st.pending) << c.name;
  }
}

TEST(IdentifyStatus, TheGameFilesLine) {
  // A disc is accepted only when both its kind and its game fit: an update of jade is refused here
  // although the game is right. A problem text is shown without its final full stop, and it comes
  // before the "does not know" wording, as the unreadable image shows, which has no game either.
  expectLines(PathField::GameFiles, "/games/x", {
      {"this game's disc", answer("disc_folder", "jade", "Brakkus: Jade Verge"), true,
       "Found: Brakkus: Jade Verge, disc version 01.02"},
      {"its image, no version", answer("iso", "jade", "Brakkus: Jade Verge", ""), true, "Found: Brakkus: Jade Verge"},
      {"another game", answer("iso", "ember", "Brakkus: Ember Tide"), false,
       "This is Brakkus: Ember Tide, not Brakkus: Jade Verge"},
      {"a game the port does not know", answer("disc_folder", "", ""), false,
       "This is OTHER GAME (XXXX99999), which the port does not know"},
      {"an empty folder", answer("unknown", "", "", "", "This folder holds no game disc."), false,
       "This folder holds no game disc"},
      {"an unreadable image", answer("iso", "", "", "", "This image could not be read (cut short)."), false,
       "This image could not be read (cut short)"},
      {"an update", answer("update", "jade", "Brakkus: Jade Verge"), false,
       "This is an installed update, not the game's disc"},
      {"a program", answer("program", "jade", "Brakkus: Jade Verge"), false,
       "This is a program file, not the game's disc"},
  });
}

TEST(IdentifyStatus, TheUpdateLine) {
  // The same answers are judged the other way round for this field: the update of jade passes and
  // its disc is refused. The digital copy names the right game too, but its problem text decides
  // the line.
  expectLines(PathField::Update, "/rpcs3/x", {
      {"this game's update", answer("update", "jade", "Brakkus: Jade Verge"), true,
       "Found: update 01.02 for Brakkus: Jade Verge"},
      {"another game's update", answer("update", "ember", "Brakkus: Ember Tide"), false,
       "This is an update for Brakkus: Ember Tide, not for Brakkus: Jade Verge"},
      {"a disc", answer("disc_folder", "jade", "Brakkus: Jade Verge"), false,
       "This is a game disc, not an installed update"},
      {"a digital copy", answer("unknown", "jade", "Brakkus: Jade Verge", "01.00", "This folder holds a digital copy."),
       false, "This folder holds a digital copy"},
  });
}

TEST(IdentifyStatus, BeforeAndWithoutAnAnswer) {
  const PathStatus folder{true, "Found: a folder"};
  const PathStatus empty{false, "Choose the game files"};
  const IdentifyAnswer unread;  // an engine without identify, or a failed run
  const IdentifyAnswer other = answer("iso", "ember", "Brakkus: Ember Tide");

  // While the check runs there is no answer yet, so null is passed. The text is replaced and
  // pending set, but ok stays that of the path.
  PathStatus st = identifiedStatus(folder, "/games/x", true, nullptr, PathField::GameFiles, jade());
  EXPECT_EQ(st.text, "Checking...");
  EXPECT_TRUE(st.pending);
  EXPECT_TRUE(st.ok) << "checking holds nothing back that the path itself allows";

  // An answer that was never read changes nothing: verdict and text stay those of the path itself.
  st = identifiedStatus(folder, "/games/x", false, &unread, PathField::GameFiles, jade());
  EXPECT_EQ(st.ok, folder.ok);
  EXPECT_EQ(st.text, folder.text);
  EXPECT_FALSE(st.pending);

  // The answer given here names another game and would bring its own refusal. With an empty path
  // it must not be used, so the prompt stays.
  st = identifiedStatus(empty, "", false, &other, PathField::GameFiles, jade());
  EXPECT_EQ(st.text, "Choose the game files") << "an empty field has nothing to identify";
}

TEST(IdentifyStatus, AGameOfTheCollectionIsTheCollections) {
  GameEntry collection;
  collection.id = "collection";
  collection.title = "Brakkus Collection";
  GameEntry slate;
  slate.id = "slate";
  collection.children.push_back(slate);
  // The answer's game is "slate", which is not the collection's own ID, so the match has to be
  // found among the children.
  const IdentifyAnswer a = answer("disc_folder", "slate", "Brakkus Collection");
  EXPECT_TRUE(identifiedStatus({true, ""}, "/x", false, &a, PathField::GameFiles, collection).ok);
}

TEST(IdentifyAnswerText, ReadsTheDocumentAfterAnyLeadingLines) {
  const IdentifyAnswer a = readIdentifyAnswer(
      "WARN slow disk\n{\"kind\":\"iso\",\"title_id\":\"KVES00303\",\"title\":\"BRAKKUS GARNET CROWN\","
      "\"version\":\"01.00\",\"game\":\"garnet\",\"game_title\":\"Brakkus: Garnet Crown\",\"problem\":\"\"}\n");
  EXPECT_TRUE(a.read);
  EXPECT_EQ(a.kind, "iso");
  EXPECT_EQ(a.titleId, "KVES00303");
  EXPECT_EQ(a.title, "BRAKKUS GARNET CROWN");
  EXPECT_EQ(a.version, "01.00");
  EXPECT_EQ(a.game, "garnet");
  EXPECT_EQ(a.gameTitle, "Brakkus: Garnet Crown");
  // A warning that holds a brace of its own is no start of the document.
  EXPECT_EQ(readIdentifyAnswer("WARN odd {name}\n{\"kind\":\"iso\"}\n").kind, "iso");
  // A document with most fields absent still counts as read, and a JSON null becomes an empty
  // string instead of failing the parse.
  const IdentifyAnswer none = readIdentifyAnswer("{\"kind\":\"unknown\",\"game\":null}");
  EXPECT_TRUE(none.read);
  EXPECT_EQ(none.game, "") << "null reads as no game";
  // Nothing at all, a line without a document, a document cut off in the middle, and valid JSON
  // that is an array, not an object: read stays false for these four.
  for (const char* bad : {"", "usage: catalog.py", "{\"kind\":", "[1, 2]"}) {
    EXPECT_FALSE(readIdentifyAnswer(bad).read) << bad;
  }
}

}  // namespace
