// A back end without a clock: runs never depend on the day they were made.
#include "platform/calendar.h"

bool TodaysDate(CalendarDate*) {
  return false;
}
