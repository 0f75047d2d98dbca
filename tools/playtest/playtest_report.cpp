#include "tools/playtest/playtest_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/monsters/creature_kinds.h"
#include "platform/draw.h"
#include "platform/png_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

template <typename T>
double Median(std::vector<T> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? static_cast<double>(values[n / 2])
                    : (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2.0;
}

std::string KindList(uint32_t kinds, const char* separator) {
  std::string text;
  for (int i = 0; i < kCreatureKindCount; ++i) {
    const CreatureKind& kind = kCreatureKinds[i];
    if ((kinds & (1u << kind.id)) == 0) continue;
    if (!text.empty()) text += separator;
    text += kind.name;
  }
  return text.empty() ? "-" : text;
}

std::string Seconds(double seconds) {
  if (seconds < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

}  // namespace

LevelSummary SummariseLevel(int level, int map, const std::vector<PlaytestOutcome>& played,
                            const std::vector<PlaytestOutcome>& idle) {
  LevelSummary s;
  s.level = level;
  s.map = map;
  s.runs = static_cast<int>(played.size());
  std::vector<uint32_t> clearFrames;
  std::vector<int32_t> scores;
  int livesLost = 0;
  for (const PlaytestOutcome& o : played) {
    s.kindsMet |= o.kindsMet;
    if (o.end == PlaytestEnd::kFailed) {
      ++s.failed;
      continue;
    }
    livesLost += o.livesLost;
    scores.push_back(o.score);
    if (o.end == PlaytestEnd::kCleared) clearFrames.push_back(o.frames);
  }
  s.clears = static_cast<int>(clearFrames.size());
  if (s.clears > 0) {
    s.medianClearSeconds = Median(clearFrames) * kSecondsPerFrame;
    s.livesLostPerClear = static_cast<double>(livesLost) / s.clears;
  }
  s.medianScore = scores.empty() ? 0 : static_cast<int32_t>(Median(scores));
  std::vector<uint32_t> deaths;
  s.baselineRuns = static_cast<int>(idle.size());
  for (const PlaytestOutcome& o : idle) {
    s.kindsMet |= o.kindsMet;
    if (o.end == PlaytestEnd::kDied) deaths.push_back(o.frames);
    if (o.end == PlaytestEnd::kFailed) ++s.failed;
  }
  s.baselineDeaths = static_cast<int>(deaths.size());
  // Runs cut off alive count as later than every death.
  if (s.baselineDeaths * 2 > s.baselineRuns) {
    while (deaths.size() < idle.size()) deaths.push_back(UINT32_MAX);
    s.baselineSeconds = Median(deaths) * kSecondsPerFrame;
  }
  return s;
}

std::string FormatTable(const std::vector<LevelSummary>& levels, double boundSeconds) {
  std::string out = "level map  clear   time  lost/clear  score  idle-death  kinds met\n";
  char line[512];
  for (const LevelSummary& s : levels) {
    char rate[16];
    std::snprintf(rate, sizeof rate, "%d/%d", s.clears, s.runs);
    const std::string idle = s.baselineRuns == 0     ? "-"
                             : s.baselineSeconds < 0 ? ">" + Seconds(boundSeconds)
                                                     : Seconds(s.baselineSeconds);
    std::snprintf(line, sizeof line, "%5d %3d %6s %6s %11s %6d %11s  %s%s\n", s.level, s.map, rate,
                  Seconds(s.medianClearSeconds).c_str(),
                  s.livesLostPerClear < 0 ? "-" : Seconds(s.livesLostPerClear).c_str(),
                  static_cast<int>(s.medianScore), idle.c_str(), KindList(s.kindsMet, ", ").c_str(),
                  s.failed > 0 ? " (runs failed)" : "");
    out += line;
  }
  return out;
}

std::string FormatCsv(const std::vector<LevelSummary>& levels) {
  std::string out =
      "level,map,runs,clears,clear_rate,median_clear_s,lives_lost_per_clear,median_score,"
      "idle_median_death_s,failed,kinds\n";
  char line[512];
  for (const LevelSummary& s : levels) {
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%.2f,%s,%s,%d,%s,%d,%s\n", s.level, s.map, s.runs,
                  s.clears, s.runs > 0 ? static_cast<double>(s.clears) / s.runs : 0.0,
                  Seconds(s.medianClearSeconds).c_str(),
                  s.livesLostPerClear < 0 ? "-" : Seconds(s.livesLostPerClear).c_str(),
                  static_cast<int>(s.medianScore), Seconds(s.baselineSeconds).c_str(), s.failed,
                  KindList(s.kindsMet, " ").c_str());
    out += line;
  }
  return out;
}

bool WritePlot(const std::string& path, const std::vector<LevelSummary>& levels,
               double boundSeconds) {
  std::vector<uint16_t> frame(kWidth * kHeight, 0);
  uint16_t* buffer = frame.data();
  constexpr uint16_t kAxis = 0x8410;
  constexpr uint16_t kGrid = 0x2104;
  constexpr uint16_t kBar = 0x05E0;    // clear rate
  constexpr uint16_t kPoint = 0xFD20;  // time to clear
  constexpr uint16_t kText = 0xFFFF;
  const int left = 28, right = 300, top = 28, bottom = 210;
  const int plotHeight = bottom - top;
  for (int i = 0; i <= 4; ++i) {
    const int y = bottom - plotHeight * i / 4;
    DrawLine(left, y, right, y, kGrid, buffer);
    char label[16];
    std::snprintf(label, sizeof label, "%d", 25 * i);
    DrawText(label, 2, y - 3, kBar, buffer, 256);
    std::snprintf(label, sizeof label, "%d", static_cast<int>(boundSeconds * i / 4));
    DrawText(label, right + 2, y - 3, kPoint, buffer, 256);
  }
  DrawLine(left, top, left, bottom, kAxis, buffer);
  DrawLine(left, bottom, right, bottom, kAxis, buffer);
  DrawText("CLEAR RATE", left, 6, kBar, buffer, 256);
  DrawText("TIME TO CLEAR, S", 190, 6, kPoint, buffer, 256);
  DrawText("LEVEL", 145, 228, kText, buffer, 256);
  const int n = static_cast<int>(levels.size());
  if (n > 0) {
    const int slot = std::max(1, (right - left) / n);
    int previousX = -1, previousY = -1;
    for (int i = 0; i < n; ++i) {
      const LevelSummary& s = levels[i];
      const int x0 = left + slot * i;
      const int barHeight = s.runs > 0 ? plotHeight * s.clears / s.runs : 0;
      FillRect(x0 + 1, bottom - barHeight, std::max(1, slot - 2), barHeight, kBar, buffer);
      if (n <= 40 && (s.level % 5 == 0 || i == 0)) {
        char label[8];
        std::snprintf(label, sizeof label, "%d", s.level);
        DrawText(label, x0, bottom + 4, kText, buffer, 256);
      }
      if (s.medianClearSeconds >= 0 && boundSeconds > 0) {
        const double share = std::min(1.0, s.medianClearSeconds / boundSeconds);
        const int x = x0 + slot / 2;
        const int y = bottom - static_cast<int>(plotHeight * share);
        FillRect(x - 1, y - 1, 3, 3, kPoint, buffer);
        if (previousX >= 0) DrawLine(previousX, previousY, x, y, kPoint, buffer);
        previousX = x;
        previousY = y;
      } else {
        previousX = -1;
      }
    }
  }
  return WritePng(path.c_str(), kWidth, kHeight, buffer);
}
