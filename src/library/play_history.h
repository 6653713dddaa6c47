// What the pages say of a game's play record: how long it was played and
// when last, as "today", "yesterday", a weekday or a date of the local calendar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "library/library_file.h"

// Seconds since 1970 (UTC) of a "YYYY-MM-DDTHH:MM:SSZ" text; none for any other text.
std::optional<int64_t> parseUtcTime(const std::string& text);

// The moment the texts are made for, and the local time zone's offset from
// UTC then; the calendar days are local days.
struct PlayClock {
  int64_t utcSeconds = 0;
  int32_t utcOffsetSeconds = 0;
};
PlayClock playClockNow();

bool wasPlayed(const GameEntry& game);
// "under a minute", "45 min", "3 h", "3 h 20 min".
std::string playDurationText(int64_t seconds);
// "today", "yesterday", "on Monday" (within a week), "on 3 December 2026";
// empty when the text is not a time.
std::string lastPlayedText(const std::string& lastStarted, const PlayClock& now);
// "Played 3 h 20 min · last played yesterday"; empty for a game never played.
std::string playedLine(const GameEntry& game, const PlayClock& now);
// "Last played yesterday"; empty unless the game was played at a readable time.
std::string tileLastPlayed(const GameEntry& game, const PlayClock& now);
