/*
 * Turns a play record's UTC time and seconds into short texts. parseUtcTime makes the time a count
 * of seconds, floorDiv makes that a local day number, and the distance between two day numbers
 * picks the wording. civilFromDays is needed only for a date a week or more back. The caller
 * passes the clock in, so texts made with one PlayClock agree on what today is.
 */
#include "library/play_history.h"

#include <SDL3/SDL.h>

#include <cstdio>

namespace {

constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count to the year before, which puts the leap day at the end of the
  // counted year.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days; 719468 moves day 0 from 1 March of year 0 to 1970. For 1970-01-01:
  // era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

CivilDate civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March: 0 to 9 are March to December, 10 and 11 the next year's January
  // and February.
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds down where plain division rounds towards zero: a second before 1970 is day -1, not day 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Does not check the length; parseUtcTime has made sure of 20 characters before it calls this.
bool digits(const std::string& text, size_t at, size_t count, int64_t& value) {
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int daysInMonth(int64_t year, int64_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<int64_t> parseUtcTime(const std::string& text) {
  // 2026-12-30T10:00:00Z
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  int64_t y, mo, d, h, mi, se;
  if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) || !digits(text, 11, 2, h) ||
      !digits(text, 14, 2, mi) || !digits(text, 17, 2, se))
    return std::nullopt;
  // The month is checked first because daysInMonth uses it as an index. Second 60 is let through
  // for leap seconds and counts as the first second of the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || se > 60) return std::nullopt;
  return daysFromCivil(y, mo, d) * kDay + h * 3600 + mi * 60 + se;
}

PlayClock playClockNow() {
  PlayClock clock;
  SDL_Time ticks = 0;
  if (!SDL_GetCurrentTime(&ticks)) return clock;
  clock.utcSeconds = static_cast<int64_t>(SDL_NS_TO_SECONDS(ticks));
  SDL_DateTime local;
  if (SDL_TimeToDateTime(ticks, &local, true)) clock.utcOffsetSeconds = local.utc_offset;
  return clock;
}

bool wasPlayed(const GameEntry& game) { return game.hasPlay && game.playRuns > 0; }

// Whole minutes, rounded down: 12059 seconds are 200 minutes, so "3 h 20 min".
std::string playDurationText(int64_t seconds) {
  if (seconds < 60) return "under a minute";
  const int64_t minutes = seconds / 60;
  if (minutes < 60) return std::to_string(minutes) + " min";
  const int64_t rest = minutes % 60;
  return std::to_string(minutes / 60) + " h" + (rest ? " " + std::to_string(rest) + " min" : "");
}

std::string lastPlayedText(const std::string& lastStarted, const PlayClock& now) {
  const std::optional<int64_t> started = parseUtcTime(lastStarted);
  if (!started) return {};
  // Both moments on the local calendar of now.
  const int64_t thenDay = floorDiv(*started + now.utcOffsetSeconds, kDay);
  const int64_t today = floorDiv(now.utcSeconds + now.utcOffsetSeconds, kDay);
  const int64_t ago = today - thenDay;
  // A clock set back since is no reason for a date in the future.
  if (ago <= 0) return "today";
  if (ago == 1) return "yesterday";
  if (ago < 7) {
    // The second remainder keeps the index from 0 to 6 for days before 1970 too: day -5 gives -1,
    // then 6, a Saturday.
    static constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
    // 1970-01-01 was a Thursday.
    return std::string("on ") + kWeekdays[((thenDay + 4) % 7 + 7) % 7];
  }
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const CivilDate date = civilFromDays(thenDay);
  return "on " + std::to_string(date.day) + " " + kMonths[date.month - 1] + " " + std::to_string(date.year);
}

std::string playedLine(const GameEntry& game, const PlayClock& now) {
  if (!wasPlayed(game)) return {};
  std::string line = "Played " + playDurationText(game.playSeconds);
  const std::string when = lastPlayedText(game.details().lastStarted, now);
  if (!when.empty()) line += " \xC2\xB7 last played " + when;
  return line;
}

std::string tileLastPlayed(const GameEntry& game, const PlayClock& now) {
  if (!wasPlayed(game)) return {};
  const std::string when = lastPlayedText(game.details().lastStarted, now);
  return when.empty() ? std::string() : "Last played " + when;
}
