// Today's date, where the back end has a clock the player set: the desktop
// and the console say it, the headless console has none, so its runs never
// depend on the day they were made. Only what the game writes down for the
// player (the day of a high score) asks; no rule of the game does.
#pragma once

struct CalendarDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

// False where the back end has no clock.
bool TodaysDate(CalendarDate* date);
