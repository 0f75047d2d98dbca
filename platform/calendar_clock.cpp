// The date from the machine's clock, in its local time zone.
#include <ctime>

#include "platform/calendar.h"

bool TodaysDate(CalendarDate* date) {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return false;
  // A handheld without a battery-backed clock wakes up in 1970.
  if (local.tm_year + 1900 < 2000) return false;
  date->year = local.tm_year + 1900;
  date->month = local.tm_mon + 1;
  date->day = local.tm_mday;
  return true;
}
