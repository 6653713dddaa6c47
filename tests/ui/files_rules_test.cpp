/*
 * Checks the rules behind the rows of the files page: chip, buttons, text line and the choice of
 * the row that needs attention. Rows are addressed by a kind number, 0 for the disc, 1 for the
 * update, 2 for the program and 3 for the saves. The maps in the details use the names "disc",
 * "update", "eboot" and "saves" for the same four. Nothing is drawn, and file checks go through a
 * function the test passes in.
 */
#include "ui/pages/files_rules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/kit/palette.h"

namespace {

// Only the disc has a path, so the other rows start out as not found.
GameEntry jade() {
  GameEntry g;
  g.id = "jade";
  g.state = GameState::NeedsAttention;
  g.editDetails().reason = "The saves you chose are gone.";
  g.editDetails().discFile = "/games/jade";
  g.editDetails().sources = {{"disc", "rpcs3"}};
  return g;
}

TEST(FileChip, TextAndColourBySource) {
  GameEntry g = jade();
  g.editDetails().updateFile = "/u";
  g.editDetails().sources["update"] = "override";
  g.editDetails().savesFile = "/s";
  g.editDetails().sources["saves"] = "library";
  struct Case {
    size_t kind;
    const char* text;
    int entry;
  };
  // The chip depends on where a path came from: a source of "library" reads simply Found, and a
  // kind without a path reads Not found.
  const Case cases[] = {{0, "RPCS3", PalAccentText}, {1, "Chosen by you", PalAccentText}, {2, "Not found", PalMutedText},
                        {3, "Found", PalSuccessText}};
  for (const Case& c : cases) {
    FileChip chip = fileChip(g, c.kind);
    EXPECT_EQ(chip.text, c.text) << c.kind;
    EXPECT_EQ(chip.entry, c.entry) << c.kind;
  }
}

TEST(FileChip, TheProgramCheckTagOnTheEbootRow) {
  struct Case {
    const char* level;
    int chip;
    int message;
  };
  // The chip and the message agree for warnings and errors. When the check is ok the chip turns
  // green while the message stays muted.
  const Case cases[] = {{"ok", PalSuccessText, PalMutedText},
                        {"warn", PalWarningText, PalWarningText},
                        {"error", PalErrorText, PalErrorText}};
  for (const Case& c : cases) {
    GameEntry g = jade();
    g.editDetails().programFile = "/games/jade/EBOOT.elf";
    g.editDetails().programCheckLevel = c.level;
    g.editDetails().programCheckTag = "Decrypted";
    g.editDetails().programCheckMessage = "A decrypted program.";
    EXPECT_EQ(fileChip(g, 2).text, "Decrypted");
    EXPECT_EQ(fileChip(g, 2).entry, c.chip) << c.level;
    EXPECT_EQ(checkRowEntry(g), c.message) << c.level;
    // The check row belongs to the program's row alone, and a true third argument hides it even
    // there.
    EXPECT_TRUE(showsCheckRow(g, 2, false));
    EXPECT_FALSE(showsCheckRow(g, 2, true));
    EXPECT_FALSE(showsCheckRow(g, 0, false));
  }
  // A tag without a program path is ignored, so a leftover check result cannot show up for a file
  // that is not there.
  GameEntry noPath = jade();
  noPath.editDetails().programCheckTag = "Encrypted";
  EXPECT_EQ(fileChip(noPath, 2).text, "Not found");
  EXPECT_FALSE(showsCheckRow(noPath, 2, false));
}

TEST(FileRowButtons, EachKindsButtonsAndWhatTheyDo) {
  using A = FileRowAction;
  GameEntry plain = jade();
  GameEntry chosen = jade();
  // An override on each kind is what brings the Use found button into its row.
  for (const char* kind : {"disc", "update", "eboot", "saves"}) chosen.editDetails().overrides[kind] = "/chosen";
  struct Case {
    const GameEntry* game;
    size_t kind;
    bool busy;
    std::vector<std::pair<std::string, A>> buttons;
  };
  // The disc may be a folder or a file and so has two choosers. The other kinds have a single
  // Browse button, whose id suffix and action tell a folder from a file. Use found comes last, so
  // it does not move the other buttons.
  const Case cases[] = {
      {&plain, 0, false, {{"Folder##bf", A::ChooseFolder}, {"File##bz", A::ChooseFile}, {"Open##of", A::OpenFolder}}},
      {&plain, 1, false, {{"Browse##bf", A::ChooseFolder}, {"Open##of", A::OpenFolder}}},
      {&plain, 2, false, {{"Browse##bz", A::ChooseFile}, {"Open##of", A::OpenFolder}}},
      {&plain, 3, true, {{"Browse##bf", A::ChooseFolder}, {"Open##of", A::OpenFolder}}},
      {&chosen, 0, false,
       {{"Folder##bf", A::ChooseFolder},
        {"File##bz", A::ChooseFile},
        {"Open##of", A::OpenFolder},
        {"Use found##uf", A::UseFound}}},
      {&chosen, 2, true, {{"Browse##bz", A::ChooseFile}, {"Open##of", A::OpenFolder}, {"Use found##uf", A::UseFound}}},
  };
  for (const Case& c : cases) {
    const std::vector<FileRowButton> buttons = fileRowButtons(*c.game, c.kind, c.busy);
    ASSERT_EQ(buttons.size(), c.buttons.size()) << c.kind;
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i].label, c.buttons[i].first) << c.kind << " " << i;
      EXPECT_EQ(buttons[i].action, c.buttons[i].second) << c.kind << " " << i;
      // Opening the folder sends no request, so a running one never disables it.
      EXPECT_EQ(buttons[i].disabled, c.busy && buttons[i].action != A::OpenFolder) << c.kind << " " << i;
      // The icon follows the action and not the label: Browse has the folder icon for the update
      // but none for the program.
      EXPECT_EQ(buttons[i].icon, buttons[i].action == A::ChooseFolder ? IconFolder : IconNone) << c.kind << " " << i;
    }
  }
}

TEST(AttentionKind, SuggestionThenMissingThenAnyOverride) {
  // Stands in for the disk: every path exists except "/gone".
  auto exists = [](const std::string& path) { return path != "/gone"; };
  GameEntry g = jade();
  g.editDetails().overrides = {{"update", "/u"}, {"saves", "/s"}};
  g.editDetails().suggested = {{"saves", "/found/saves"}};
  // Both kinds have an override and the update comes first in order, but the saves also have a
  // suggestion, and that wins.
  EXPECT_EQ(attentionKind(g, exists), 3);
  g.editDetails().suggested.clear();
  g.editDetails().overrides["saves"] = "/gone";
  // With no suggestion left, the override whose path is missing is picked, again ahead of the
  // earlier update.
  EXPECT_EQ(attentionKind(g, exists), 3);
  g.editDetails().overrides["saves"] = "/s";
  // Nothing is suggested or missing now, so the first kind with an override is taken.
  EXPECT_EQ(attentionKind(g, exists), 1);
  // A suggestion without an override marks nothing.
  g.editDetails().overrides.clear();
  g.editDetails().suggested = {{"disc", "/found"}};
  EXPECT_EQ(attentionKind(g, exists), -1);
  g.editDetails().overrides = {{"disc", "/gone"}};
  // The override is still missing, but only an entry in the NeedsAttention state gets a marked
  // row.
  g.state = GameState::ReadyToBuild;
  EXPECT_EQ(attentionKind(g, exists), -1);
}

TEST(FileLine, StatusThenPathThenNothingFound) {
  GameEntry g = jade();
  RequestStatus none;
  FileLine path = fileLine(g, 0, false, none);
  EXPECT_EQ(path.text, "/games/jade");
  EXPECT_TRUE(path.mono);
  EXPECT_EQ(path.entry, PalText);
  // A true third argument colours the path as an error and leaves the text alone.
  EXPECT_EQ(fileLine(g, 0, true, none).entry, PalErrorText);
  FileLine nothing = fileLine(g, 1, false, none);
  EXPECT_EQ(nothing.text, "Nothing found yet");
  EXPECT_EQ(nothing.entry, PalMutedText);
  EXPECT_FALSE(nothing.mono);
  // The status holds the busy flag, the key of the running request, the key of the failed one and
  // its message. A row reacts only if the key is its own, and then the status replaces the path.
  FileLine checking = fileLine(g, 0, false, {true, "g|jade|disc", "", ""});
  EXPECT_EQ(checking.text, "Checking...");
  EXPECT_TRUE(checking.status);
  FileLine failed = fileLine(g, 3, false, {false, "", "g|jade|saves", "That is no save folder."});
  EXPECT_EQ(failed.text, "That is no save folder.");
  EXPECT_EQ(failed.entry, PalErrorText);
  // The failure belongs to the saves, so the disc row keeps showing its path.
  EXPECT_EQ(fileLine(g, 0, false, {false, "", "g|jade|saves", "x"}).text, "/games/jade");
  EXPECT_EQ(fileRequestKey(g, 2), "g|jade|eboot");
  // Requests and file dialogs use different prefixes, so the two keys for the same game and kind
  // never coincide.
  EXPECT_EQ(fileDialogKey(g, 3), "ov|jade|saves");
  EXPECT_EQ(fileKindTitle(g, 2), "EBOOT.elf (decrypted)");
}

}  // namespace
