/*
 * Checks how a stored play record turns into text: reading of UTC stamps, wording of durations and
 * last-played days, the two combined lines, and reading of the record from library JSON. The
 * current time comes from kNow through a PlayClock, so no result depends on the day the tests run.
 * The combined lines use the duration and day wording that earlier tests check alone.
 */
#include "library/play_history.h"

#include <gtest/gtest.h>

#include <string>

#include "library/json.h"

namespace {

// Sets hasPlay even for zero runs, so a test can show that the run count alone decides whether the
// record counts as play.
GameEntry played(int64_t seconds, int runs, const std::string& lastStarted) {
  GameEntry g;
  g.id = "ember";
  g.hasPlay = true;
  g.playSeconds = seconds;
  g.playRuns = runs;
  g.editDetails().lastStarted = lastStarted;
  return g;
}

// 2026-12-30 (a Wednesday) at 10:00 UTC.
constexpr int64_t kNow = 1798624800;

TEST(PlayHistory, ReadsOnlyWholeUtcTimes) {
  EXPECT_EQ(parseUtcTime("2026-12-30T10:00:00Z"), kNow);
  // Zero is a real time here, so a failed parse has to be an empty optional and not 0.
  EXPECT_EQ(parseUtcTime("1970-01-01T00:00:00Z"), 0);
  EXPECT_EQ(parseUtcTime("2024-02-29T00:00:00Z"), int64_t{1709164800});
  const char* bad[] = {"", "2026-12-30", "2026-12-30T10:00:00", "2026-12-30 10:00:00Z", "2026-13-01T00:00:00Z",
                       "2025-02-29T00:00:00Z", "2026-12-30T24:00:00Z", "2026-12-3xT10:00:00Z",
                       "2026-12-30T10:00:00+01:00"};
  for (const char* text : bad) EXPECT_FALSE(parseUtcTime(text).has_value()) << text;
}

TEST(PlayHistory, DurationsInMinutesUnderAnHour) {
  // Seconds are dropped, not rounded: 12059 is 3 h 20 min and 59 s and reads like 12000. A zero
  // minute part is left out, and hours do not roll over into days, so 90000 stays 25 h.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "under a minute"}, {59, "under a minute"}, {60, "1 min"},       {3599, "59 min"},
      {3600, "1 h"},         {12000, "3 h 20 min"},  {12059, "3 h 20 min"}, {90000, "25 h"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(playDurationText(seconds), text) << seconds;
}

TEST(PlayHistory, LastPlayedByTheLocalCalendarOfNow) {
  struct Case {
    const char* started;
    int32_t offset;
    const char* text;
  };
  // From Wednesday the 30th, two and six days back give a weekday. Seven days back would be
  // Wednesday again, the same name as today, so it gets the full date. The 1969 case has negative
  // seconds and must still land on the right day.
  const Case cases[] = {
      {"2026-12-30T00:00:00Z", 0, "today"},
      {"2026-12-29T23:59:59Z", 0, "yesterday"},
      // Late on the 29th in UTC is already the 30th an hour east of it.
      {"2026-12-29T23:30:00Z", 3600, "today"},
      // And early on the 30th in UTC is still the 29th six hours west.
      {"2026-12-30T03:00:00Z", -6 * 3600, "yesterday"},
      {"2026-12-28T12:00:00Z", 0, "on Monday"},
      {"2026-12-24T12:00:00Z", 0, "on Thursday"},
      {"2026-12-23T23:59:59Z", 0, "on 23 December 2026"},
      {"2025-01-05T08:00:00Z", 0, "on 5 January 2025"},
      {"1969-12-31T12:00:00Z", 0, "on 31 December 1969"},
      // A clock set back since: no date in the future.
      {"2027-01-03T00:00:00Z", 0, "today"},
      {"yesterday", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lastPlayedText(c.started, PlayClock{kNow, c.offset}), c.text) << c.started << " " << c.offset;
  }
}

TEST(PlayHistory, TheDetailsAndTileLines) {
  const PlayClock now{kNow, 0};
  const GameEntry yesterday = played(12000, 4, "2026-12-29T20:00:00Z");
  EXPECT_EQ(playedLine(yesterday, now), "Played 3 h 20 min \xC2\xB7 last played yesterday");
  EXPECT_EQ(tileLastPlayed(yesterday, now), "Last played yesterday");

  // An unreadable stamp drops the day together with its separator but keeps the duration; the tile
  // has nothing else to show and stays empty.
  const GameEntry unreadable = played(2700, 1, "soon");
  EXPECT_EQ(playedLine(unreadable, now), "Played 45 min");
  EXPECT_EQ(tileLastPlayed(unreadable, now), "");

  EXPECT_EQ(playedLine(GameEntry{}, now), "");
  EXPECT_EQ(tileLastPlayed(GameEntry{}, now), "");
  // A record that counts no run is no play.
  EXPECT_EQ(playedLine(played(0, 0, "2026-12-29T20:00:00Z"), now), "");
}

TEST(PlayHistory, TheRecordIsReadFromTheGameAndAbsentKeysReadAsAbsent) {
  JsonValue root;
  std::string error;
  ASSERT_TRUE(parseJson(R"({"games": [
      {"id": "ember", "play": {"total_seconds": 12000, "runs": 4, "last_started": "2026-12-29T20:00:00Z",
                               "last_seconds": 600}},
      {"id": "flint"},
      {"id": "jade", "play": {"runs": "4"}}],
    "prefs": {"library_sort": "recent"}})",
                        root, error))
      << error;
  const Library lib = readLibraryDocument(root);
  ASSERT_EQ(lib.games.size(), 3u);
  const GameEntry& ember = lib.games[0];
  EXPECT_TRUE(ember.hasPlay);
  EXPECT_EQ(ember.playSeconds, 12000);
  EXPECT_EQ(ember.playRuns, 4);
  EXPECT_EQ(ember.details().lastStarted, "2026-12-29T20:00:00Z");
  EXPECT_EQ(ember.lastPlaySeconds, 600);
  EXPECT_FALSE(lib.games[1].hasPlay);
  // For flint there is no play object at all, while jade has one without a usable count; wasPlayed
  // must be false for both.
  EXPECT_FALSE(wasPlayed(lib.games[1]));
  EXPECT_FALSE(wasPlayed(lib.games[2])) << "runs given as text count as none";
  EXPECT_EQ(lib.librarySortPreference, "recent");
}

}  // namespace
