/*
 * Feeds engine output lines by hand into a JobSlot and checks what the parser makes of them, with
 * no process or thread involved. parseEngineLine updates the slot's record from the lines it
 * recognises and keeps the others, and some of the recognised ones, as the log. JobView is the
 * copy a page draws from: refreshJobView brings it up to date from the slot, so the slot has to be
 * filled first. resetJobSlot comes before each job's lines, because the record and the log carry
 * over from line to line. The last tests cover the small text helpers for fields, prefixed lines
 * and progress steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/job_slot.h"
#include "engine/job_view.h"

namespace {

// Feeds the lines into a fresh build slot.
void feed(JobSlot& slot, const std::vector<std::string>& lines) {
  // The reset makes each call a new job, so anything a test sets on the record by hand has to be
  // set after feed.
  resetJobSlot(slot, "build", "ember", "Ember");
  for (const std::string& line : lines) parseEngineLine(slot, line);
}

TEST(EngineLines, ProgressLinesSetTheStepAndAreNotKept) {
  struct Case {
    std::vector<std::string> lines;
    std::string name;
    float percent;
  };
  // The number is read as far as it goes, so 33x gives 33 and abc gives 0, and is then held to 0
  // to 100: 100.5 becomes 100 and -5 becomes 0. A GAME line clears both name and percentage, so
  // the 90 of one game is not shown for the next.
  const Case cases[] = {
      {{"PROGRESS pct=12.5 name=ppu-lift"}, "ppu-lift", 12.5f},
      {{"PROGRESS name=compile"}, "compile", 0.0f},
      {{"PROGRESS name=stage pct=abc"}, "stage", 0.0f},
      {{"PROGRESS name=extract pct=33x"}, "extract", 33.0f},
      {{"PROGRESS name=load pct=7\r\r\n"}, "load", 7.0f},
      {{"PROGRESS name=stage pct=90", "GAME id=abc"}, "", 0.0f},
      {{"PROGRESS name=stage pct=90", "GAME id=abc", "PROGRESS name=check pct=5"}, "check", 5.0f},
      // Whatever the engine writes, the percentage is one a page can draw.
      {{"PROGRESS name=compile pct=nan"}, "compile", 0.0f},
      {{"PROGRESS name=compile pct=-nan"}, "compile", 0.0f},
      // Past the float range a value is as large as any other large one.
      {{"PROGRESS name=compile pct=inf"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=INFINITY"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=1e400"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=1e39"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=1e38"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=-inf"}, "compile", 0.0f},
      {{"PROGRESS name=compile pct=-1e400"}, "compile", 0.0f},
      {{"PROGRESS name=compile pct=1e30"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=100.5"}, "compile", 100.0f},
      {{"PROGRESS name=compile pct=-5"}, "compile", 0.0f},
  };
  for (const Case& c : cases) {
    JobSlot slot;
    feed(slot, c.lines);
    EXPECT_EQ(slot.record.progressName, c.name) << c.lines.back();
    EXPECT_FLOAT_EQ(slot.record.progressPercent, c.percent) << c.lines.back();
    // rfind with position 0 can only match at the very start, so a result of 0 would mean that the
    // kept line begins with the prefix.
    for (const std::string& kept : slot.lines) EXPECT_NE(kept.rfind("PROGRESS ", 0), 0u) << kept;
  }
}

// A keyword counts only in capitals and with a space after it. Bare PROGRESS, lower-case progress
// and REASONS are therefore ordinary log lines, and only "PROGRESS name=x" is taken out of the
// six.
TEST(EngineLines, KeepsEveryOtherLineWithoutItsLineEnd) {
  JobSlot slot;
  feed(slot, {"PROGRESS", "PROGRESS name=x", "", "progress name=y", "STARTED ember\r\n", "REASONS two"});
  EXPECT_EQ(std::vector<std::string>(slot.lines.begin(), slot.lines.end()),
            (std::vector<std::string>{"PROGRESS", "", "progress name=y", "STARTED ember", "REASONS two"}));
  EXPECT_TRUE(slot.record.reasons.empty());
  EXPECT_EQ(slot.record.progressName, "x");
}

// Paths and reasons may contain spaces, so they run to the end of the line instead of stopping at
// the next space as a field does. A later LOG replaces the earlier one, while reasons add up, an
// empty one included. All five lines also stay in the log.
TEST(EngineLines, LogPathsAndReasonsTakeTheWholeRest) {
  JobSlot slot;
  feed(slot, {"LOG path=/tmp/old.log", "LOG path=C:/My Logs/build.log", "GAMELOG path=/g/a b.log", "REASON ",
              "REASON The disc is not readable."});
  EXPECT_EQ(slot.record.logPath, "C:/My Logs/build.log");
  EXPECT_EQ(slot.record.gameLogPath, "/g/a b.log");
  EXPECT_EQ(slot.record.reasons, (std::vector<std::string>{"", "The disc is not readable."}));
  EXPECT_EQ(slot.lines.size(), 5u);
}

// The result stays -1 until a RESULT line arrives, and only ok=1 makes it 1; ok=true gives 0. Each
// RESULT sets the stopped flag afresh, so a STOPPED before it is forgotten and one after it
// counts. STOPPED needs its trailing space to be recognised.
TEST(EngineLines, VerdictsAndStops) {
  struct Case {
    std::vector<std::string> lines;
    int32_t result;
    bool stopped;
  };
  const Case cases[] = {
      {{"RESULT ok=true"}, 0, false},
      {{"RESULT ok=1"}, 1, false},
      {{"RESULT ok=1 step=cancelled"}, 1, true},
      {{"RESULT step=cancelled ok=0"}, 0, true},
      {{"STOPPED reason=user", "RESULT ok=0"}, 0, false},
      {{"RESULT ok=1", "STOPPED "}, 1, true},
      {{"RESULT ok=0", "RESULT ok=1"}, 1, false},
      {{"STOPPED"}, -1, false},
  };
  for (const Case& c : cases) {
    JobSlot slot;
    feed(slot, c.lines);
    EXPECT_EQ(slot.record.result, c.result) << c.lines.back();
    EXPECT_EQ(slot.record.stopped, c.stopped) << c.lines.back();
  }
}

TEST(EngineLines, GameEndsReadTheirNumbersLikeTheCLibrary) {
  struct Case {
    std::string line;
    int32_t code;
    int32_t seconds;
  };
  // Digits are read up to the first other character, so 7x is 7 and +4 is 4. A missing field is 0,
  // and numbers beyond 32 bits stop at the nearest end of the range instead of wrapping.
  const Case cases[] = {
      {"EXITED code=-5 seconds=12", -5, 12},
      {"EXITED seconds=3", 0, 3},
      {"EXITED code=7x seconds=+4", 7, 4},
      {"EXITED code=99999999999 seconds=-99999999999", INT32_MAX, INT32_MIN},
  };
  for (const Case& c : cases) {
    JobSlot slot;
    feed(slot, {c.line});
    EXPECT_TRUE(slot.record.gameExited) << c.line;
    EXPECT_EQ(slot.record.gameExitCode, c.code) << c.line;
    EXPECT_EQ(slot.record.gameSeconds, c.seconds) << c.line;
  }
  JobSlot slot;
  // Without the space after it the word is just a log line, so no game end is recorded.
  feed(slot, {"EXITED"});
  EXPECT_FALSE(slot.record.gameExited);
}

TEST(EngineLines, KeepsOnlyTheNewestLines) {
  JobSlot slot;
  resetJobSlot(slot, "build", "ember", "Ember");
  for (int i = 1; i <= 3001; ++i) parseEngineLine(slot, "line " + std::to_string(i));
  ASSERT_EQ(slot.lines.size(), kJobLineLimit);
  EXPECT_EQ(slot.lines.front(), "line 2");
  EXPECT_EQ(slot.lines.back(), "line 3001");
}

TEST(EngineLines, ReasonsAreBoundedInNumberAndLength) {
  JobSlot slot;
  std::vector<std::string> lines(kJobReasonLimit + 5, "REASON " + std::string(10000, 'r'));
  // The two-byte character takes bytes 4096 and 4097, one past the 4096 a reason may hold. Cutting
  // between them would leave broken UTF-8.
  lines[0] = "REASON " + std::string(4095, 'a') + "\xC3\xA9";
  feed(slot, lines);
  ASSERT_EQ(slot.record.reasons.size(), kJobReasonLimit);
  // Cut before the two-byte character that would cross the limit.
  EXPECT_EQ(slot.record.reasons[0], std::string(4095, 'a'));
  EXPECT_EQ(slot.record.reasons[1].size(), 4096u);
}

TEST(JobView, CopiesOnlyWhatChangedSinceTheLastFrame) {
  JobSlot slot;
  feed(slot, {"one", "two", "three"});
  JobView view;
  refreshJobView(slot, view, 2);
  ASSERT_EQ(std::vector<std::string>(view.lines.begin(), view.lines.end()), (std::vector<std::string>{"two", "three"}));
  // A mark in the copy shows what a refresh copied again.
  view.lines[1] = "seen";
  // Nothing was added since the last refresh, so the marked line must survive. A full copy would
  // put "three" back.
  refreshJobView(slot, view, 2);
  EXPECT_EQ(view.lines[1], "seen");
  parseEngineLine(slot, "four");
  refreshJobView(slot, view, 2);
  // The window of two moves on by one: "two" leaves, the marked line shifts down with its mark,
  // and only "four" is copied from the slot.
  EXPECT_EQ(std::vector<std::string>(view.lines.begin(), view.lines.end()), (std::vector<std::string>{"seen", "four"}));
  // Counts the lines the job has written, not the two in the window.
  EXPECT_EQ(view.lineCount, 4u);
  // A new job starts an empty log.
  resetJobSlot(slot, "build", "opal", "Opal");
  parseEngineLine(slot, "fresh");
  // The new job has fewer lines than the view has already counted, so the refresh must notice the
  // reset and not wait for a fifth line.
  refreshJobView(slot, view, 2);
  EXPECT_EQ(std::vector<std::string>(view.lines.begin(), view.lines.end()), std::vector<std::string>{"fresh"});
  EXPECT_EQ(view.record.label, "Opal");
}

TEST(JobView, CarriesTheWholeRecordAndTheBusyFlag) {
  JobSlot slot;
  resetJobSlot(slot, "play", "jade", "Jade");
  feed(slot, {"LOG path=a", "GAMELOG path=b", "REASON r", "RESULT ok=1 step=cancelled", "EXITED code=3 seconds=4",
              "GAME id=g", "PROGRESS name=compile pct=50"});
  // These fields do not come from the lines above, so they are set by hand to give the comparison
  // something to miss if the copy leaves one out.
  slot.record.stopRequested = true;
  slot.record.holdOutcome = true;
  slot.record.processStatus = 9;
  slot.busy.store(1);
  const JobView view = jobView(slot, 0);
  EXPECT_TRUE(view.record == slot.record);
  EXPECT_TRUE(view.busy);
  // Guards the comparison above, which would prove little if the slot's record still equalled a
  // new one.
  EXPECT_FALSE(view.record == JobRecord{});
  // The next frame's copy takes what changed since.
  JobView kept = view;
  slot.record.gameSeconds = 40;
  slot.busy.store(0);
  // No line has arrived since the first copy, so the record and the busy flag must be refreshed
  // even when the log is unchanged.
  refreshJobView(slot, kept, 0);
  EXPECT_EQ(kept.record.gameSeconds, 40);
  EXPECT_FALSE(kept.busy);
}

TEST(JobView, ShowsLongLinesCutToWholeCharacters) {
  JobSlot slot;
  // The euro sign is three bytes and begins at the last byte allowed, so it cannot fit whole. The
  // cut goes before it, leaving kShownLineBytes - 1 bytes, and the dots are added on top of that.
  std::string wide = std::string(kShownLineBytes - 1, 'w') + "\xE2\x82\xAC" + "tail";
  feed(slot, {wide, "short"});
  JobView view = jobView(slot, 10);
  ASSERT_EQ(view.lines.size(), 2u);
  EXPECT_EQ(view.lines[0], std::string(kShownLineBytes - 1, 'w') + "...");
  EXPECT_EQ(view.lines[1], "short");
  // The slot keeps the whole line for the live report.
  EXPECT_EQ(slot.lines.front(), wide);
}

TEST(EngineLines, ResetClearsTheLastJob) {
  JobSlot slot;
  // Gives as many fields as possible a value other than their default, so that a field the reset
  // forgets shows up below.
  feed(slot, {"LOG path=a", "GAMELOG path=b", "REASON r", "RESULT ok=1 step=cancelled", "EXITED code=3 seconds=4",
              "GAME id=g", "PROGRESS name=compile pct=50"});
  slot.record.stopRequested = true;
  slot.record.holdOutcome = true;
  slot.record.processStatus = 9;
  resetJobSlot(slot, "play", "jade", "Jade");
  EXPECT_EQ(slot.record.kind, "play");
  EXPECT_EQ(slot.record.id, "jade");
  EXPECT_EQ(slot.record.label, "Jade");
  EXPECT_TRUE(slot.record.progressName.empty() && slot.record.currentGame.empty() && slot.record.logPath.empty() &&
              slot.record.gameLogPath.empty() && slot.lines.empty() && slot.record.reasons.empty());
  EXPECT_EQ(slot.record.progressPercent, 0.0f);
  // -1 means no verdict yet. A 0 here would make a job that has just started look failed.
  EXPECT_EQ(slot.record.result, -1);
  EXPECT_FALSE(slot.record.gameExited || slot.record.stopped || slot.record.stopRequested || slot.record.holdOutcome);
  // Before the reset these were 3, 4 and 9, so a single one left behind makes the sum nonzero.
  EXPECT_EQ(slot.record.gameExitCode + slot.record.gameSeconds + slot.record.processStatus, 0);
}

// A key preceded by a space wins over one at the start of the line, so "name=a x name=b" gives b;
// the start is tried only when no such key is found. The space also keeps rename= from matching
// name. A missing key and an empty value both give "".
TEST(LineField, FindsTheFirstKeyAfterASpaceThenAtTheStart) {
  struct Case {
    std::string line;
    std::string key;
    std::string value;
  };
  const Case cases[] = {
      {"name=a x name=b", "name", "b"},
      {"name=a x", "name", "a"},
      {"PROGRESS pct=5 name=x name=y", "name", "x"},
      {"PROGRESS rename=x", "name", ""},
      {"PROGRESS name= pct=3", "name", ""},
      {"PROGRESS name=last", "name", "last"},
      {"PROGRESS name", "name", ""},
      {"", "name", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lineField(c.line, c.key), c.value) << c.line;
}

// The prefix must stand at the start of a line and includes its space, so neither "REASONS y" nor
// a bare "REASON" hides the earlier "REASON x". Carriage returns are stripped from the end,
// however many there are.
TEST(LastPrefixedLine, TakesTheLastMatchingLine) {
  const std::string text = "REASON a\r\nSTATUS {}\nREASON b";
  EXPECT_EQ(lastPrefixedLine(text, "REASON "), "b");
  EXPECT_EQ(lastPrefixedLine(text, "STATUS "), "{}");
  EXPECT_EQ(lastPrefixedLine(text, "RESULT "), "");
  EXPECT_EQ(lastPrefixedLine("REASON x\r\r\nREASONS y\nREASON", "REASON "), "x");
  EXPECT_EQ(lastPrefixedLine("STATUS {\"state\":\"ready\"}\r\n\n", "STATUS "), "{\"state\":\"ready\"}");
}

TEST(ProgressStep, NamesMapToTheFiveSteps) {
  // Names match by case, and one that is not known counts as the last step: "Compile" gives 4
  // where "compile" gives 3. The empty name, before any progress, is step 0.
  const std::pair<const char*, int> cases[] = {
      {"", 0},        {"check", 0},     {"toolkit", 0},   {"extract", 1}, {"load", 2},  {"ppu-lift", 2},
      {"spu-lift", 2}, {"configure", 3}, {"compile", 3},  {"stage", 4},   {"install", 4}, {"Compile", 4},
  };
  for (const auto& [name, step] : cases) EXPECT_EQ(progressStep(name), step) << name;
  EXPECT_STREQ(progressStepLabel(progressStep("spu-lift")), "Recompiling");
}

}  // namespace
