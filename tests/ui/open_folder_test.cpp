/*
 * Checks how a recorded path becomes a folder, how that folder becomes a file URL, and which
 * message appears when there is nothing to open.
 */
#include "ui/kit/open_folder.h"

#include <gtest/gtest.h>

#include "ui/launcher_state.h"

namespace {

TEST(FolderUrl, EncodesWhatWouldCutTheAddressShort) {
  const std::string file = "C:\\Games\\My Game #2\\game.iso";
  // The file name is dropped, backslashes become slashes and a drive letter gets a third slash
  // before it. An unescaped # would start a fragment and cut the address after "My Game ".
  EXPECT_EQ(folderUrl(folderOfPath(file, false)), "file:///C:/Games/My%20Game%20%232");
  EXPECT_EQ(folderUrl("/home/me/100% done?/x"), "file:///home/me/100%25%20done%3F/x");
  // Bytes beyond ASCII pass through unescaped.
  EXPECT_EQ(folderUrl("/srv/caf\xc3\xa9"), "file:///srv/caf\xc3\xa9");
  EXPECT_EQ(folderOfPath("/games/ember", true), "/games/ember");
  EXPECT_EQ(folderOfPath("game.iso", false), "game.iso");
}

TEST(GameFolder, TheBuildsFolderElseTheDisc) {
  GameEntry g;
  EXPECT_EQ(gameFolder(g), "");
  g.editDetails().discFile = "D:\\Discs\\Ember #1";
  EXPECT_EQ(gameFolder(g), "D:\\Discs\\Ember #1");
  EXPECT_EQ(folderUrl(gameFolder(g)), "file:///D:/Discs/Ember%20%231");
  g.hasBuild = true;
  // The build now wins over the disc recorded above, and its program name is cut off.
  g.editDetails().buildProgram = "C:\\Games\\My Game #2\\korvane-ember.exe";
  EXPECT_EQ(folderUrl(gameFolder(g)), "file:///C:/Games/My%20Game%20%232");
}

TEST(OpenFolder, SaysWhyNothingOpens) {
  LauncherState state;
  openFolder(state, "");
  EXPECT_EQ(state.runs.toast.text, "Nothing to open yet");
  openFolder(state, "/no/such/folder/here/game.iso");
  EXPECT_EQ(state.runs.toast.text, "That place does not exist on this PC");
  GameEntry g;
  openGameFolder(state, g);
  EXPECT_EQ(state.runs.toast.text, "No folder recorded for this game yet");
  g.editDetails().discFile = "/no/such/disc";
  openGameFolder(state, g);
  EXPECT_EQ(state.runs.toast.text, "That folder does not exist on this PC");
}

}  // namespace
