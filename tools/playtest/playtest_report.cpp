/*
 * Turns playtest outcomes into summaries of single levels and of whole games, then renders them as
 * fixed-width text tables, CSV and a 320 x 240 PNG chart. SummariseLevel folds one level's played
 * runs and idle-ship runs into a LevelSummary, and SummariseCampaign folds whole-game runs into a
 * CampaignSummary. Summary fields left at -1 mean "no value" and print as "-" through Seconds. The
 * formatters and WritePlot only read summaries, so summarising comes first. The side-by-side table
 * and the two-series plot pair the two lists row by row, so row i of each must be the same level.
 */
#include "tools/playtest/playtest_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "game/monsters/creature_kinds.h"
#include "platform/draw.h"
#include "platform/png_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Sorts its own copy; an even count averages the two middle values, so {3, 1, 4, 2} gives (2 + 3)
// / 2 = 2.5. Empty input gives -1, the "no value" mark.
template <typename T>
double Median(std::vector<T> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? static_cast<double>(values[n / 2])
                    : (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2.0;
}

// Walks the creature kind table in table order and names every kind whose id bit is set in
// `kinds`; with no bit set it returns "-".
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

// Negative values are the "no value" mark and print as "-"; others get one decimal.
std::string Seconds(double seconds) {
  if (seconds < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

}  // namespace

// Failed runs add only the kinds they met and the failure count; their lives and scores are left
// out.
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
    // Only clears give a time, while lives lost and scores come from every reported run, including
    // game over and time up.
    if (o.end == PlaytestEnd::kCleared) clearFrames.push_back(o.frames);
  }
  s.clears = static_cast<int>(clearFrames.size());
  // Divides by reported runs, not by all runs: 4 lives over 5 runs with 1 failed gives 1.0.
  if (!scores.empty()) s.livesLostPerRun = static_cast<double>(livesLost) / scores.size();
  if (s.clears > 0) {
    s.medianClearSeconds = Median(clearFrames) * kSecondsPerFrame;
    // Lives lost in all reported runs, not only in the clears, so 6 lives over 4 runs with 2
    // clears gives 3.0.
    s.livesLostPerClear = static_cast<double>(livesLost) / s.clears;
  }
  // The score median is truncated toward zero when it averages two middle scores.
  s.medianScore = scores.empty() ? 0 : static_cast<int32_t>(Median(scores));
  std::vector<uint32_t> deaths;
  // Idle runs feed only the baseline and the kinds met; a failed idle run also counts in `failed`.
  s.baselineRuns = static_cast<int>(idle.size());
  for (const PlaytestOutcome& o : idle) {
    s.kindsMet |= o.kindsMet;
    if (o.end == PlaytestEnd::kDied) deaths.push_back(o.frames);
    if (o.end == PlaytestEnd::kFailed) ++s.failed;
  }
  // A baseline exists only when more than half the idle runs died, so the median always falls on
  // real deaths: 2 deaths in 4 runs gives none.
  s.baselineDeaths = static_cast<int>(deaths.size());
  // Runs cut off alive count as later than every death.
  if (s.baselineDeaths * 2 > s.baselineRuns) {
    while (deaths.size() < idle.size()) deaths.push_back(UINT32_MAX);
    // With 5 idle runs dying at 100, 200 and 300 frames, padding gives 100, 200, 300, MAX, MAX,
    // and the median is 300 frames, or 3.9 s.
    s.baselineSeconds = Median(deaths) * kSecondsPerFrame;
  }
  return s;
}

namespace {

// One player's columns of a level's row.
std::string PlayerColumns(const LevelSummary& s) {
  char rate[16];
  std::snprintf(rate, sizeof rate, "%d/%d", s.clears, s.runs);
  char text[128];
  // Five columns in order: clears/runs, median clear time, lives per clear, lives per run and
  // median score.
  std::snprintf(text, sizeof text, "%6s %6s %10s %8s %6d", rate,
                Seconds(s.medianClearSeconds).c_str(),
                s.livesLostPerClear < 0 ? "-" : Seconds(s.livesLostPerClear).c_str(),
                Seconds(s.livesLostPerRun).c_str(), static_cast<int>(s.medianScore));
  return text;
}

constexpr const char* kPlayerHeading = " clear   time lost/clear lost/run  score";

// "-" means no idle runs; ">bound" means at most half of the idle ships died within the bound.
std::string IdleColumn(const LevelSummary& s, double boundSeconds) {
  return s.baselineRuns == 0     ? "-"
         : s.baselineSeconds < 0 ? ">" + Seconds(boundSeconds)
                                 : Seconds(s.baselineSeconds);
}

}  // namespace

// The heading takes the player name from the first row and falls back to "steady" when there are
// no rows.
std::string FormatTable(const std::vector<LevelSummary>& levels, double boundSeconds) {
  std::string out = std::string("player: ") + (levels.empty() ? "steady" : levels[0].player) +
                    "\nlevel map " + kPlayerHeading + "  idle-death  kinds met\n";
  char line[512];
  for (const LevelSummary& s : levels) {
    std::snprintf(line, sizeof line, "%5d %3d %s %11s  %s%s\n", s.level, s.map,
                  PlayerColumns(s).c_str(), IdleColumn(s, boundSeconds).c_str(),
                  KindList(s.kindsMet, ", ").c_str(), s.failed > 0 ? " (runs failed)" : "");
    out += line;
  }
  return out;
}

std::string FormatSideBySide(const std::vector<LevelSummary>& first,
                             const std::vector<LevelSummary>& second, double boundSeconds) {
  // Prints only as many rows as the shorter list. Level, map and idle column come from `first`,
  // while kinds met and failures merge both lists.
  const std::size_t n = std::min(first.size(), second.size());
  char line[768];
  std::snprintf(line, sizeof line, "          %-44s| %-44s|\n", n > 0 ? first[0].player : "",
                n > 0 ? second[0].player : "");
  std::string out = line;
  out += std::string("level map ") + kPlayerHeading + "   |" + kPlayerHeading +
         "   |  idle-death  kinds met\n";
  for (std::size_t i = 0; i < n; ++i) {
    const LevelSummary& a = first[i];
    const LevelSummary& b = second[i];
    std::snprintf(line, sizeof line, "%5d %3d %s   | %s   | %11s  %s%s\n", a.level, a.map,
                  PlayerColumns(a).c_str(), PlayerColumns(b).c_str(),
                  IdleColumn(a, boundSeconds).c_str(),
                  KindList(a.kindsMet | b.kindsMet, ", ").c_str(),
                  a.failed + b.failed > 0 ? " (runs failed)" : "");
    out += line;
  }
  return out;
}

std::string FormatCsv(const std::vector<LevelSummary>& levels) {
  std::string out =
      "level,map,runs,clears,clear_rate,median_clear_s,lives_lost_per_clear,median_score,"
      "idle_median_death_s,failed,kinds,lives_lost_per_run,player\n";
  char line[512];
  for (const LevelSummary& s : levels) {
    // The clear rate is 0 when there are no runs. Kinds are joined with spaces because commas
    // separate fields, and an idle median of -1 prints "-" with no ">" bound.
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%.2f,%s,%s,%d,%s,%d,%s,%.2f,%s\n", s.level, s.map,
                  s.runs, s.clears, s.runs > 0 ? static_cast<double>(s.clears) / s.runs : 0.0,
                  Seconds(s.medianClearSeconds).c_str(),
                  s.livesLostPerClear < 0 ? "-" : Seconds(s.livesLostPerClear).c_str(),
                  static_cast<int>(s.medianScore), Seconds(s.baselineSeconds).c_str(), s.failed,
                  KindList(s.kindsMet, " ").c_str(), s.livesLostPerRun, s.player);
    out += line;
  }
  return out;
}

bool WritePlot(const std::string& path, const std::vector<LevelSummary>& levels,
               double boundSeconds, const std::vector<LevelSummary>* second) {
  // The pixel buffer starts at 0 everywhere. The plot area spans x 28 to 300 and y 28 to 210,
  // which gives a plot height of 182.
  std::vector<uint16_t> frame(kWidth * kHeight, 0);
  uint16_t* buffer = frame.data();
  constexpr uint16_t kAxis = 0x8410;
  constexpr uint16_t kGrid = 0x2104;
  constexpr uint16_t kBar = 0x05E0;        // clear rate
  constexpr uint16_t kPoint = 0xFD20;      // time to clear
  constexpr uint16_t kSecondBar = 0x43FF;  // the second player's clear rate
  constexpr uint16_t kSecondPoint = 0xF81F;
  constexpr uint16_t kText = 0xFFFF;
  const int left = 28, right = 300, top = 28, bottom = 210;
  const int plotHeight = bottom - top;
  // Five grid lines at 0, 25, 50, 75 and 100 percent, for example i = 2 at y = 210 - 91 = 119.
  // Left labels show the clear rate and right labels show seconds up to `boundSeconds`.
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
  // The legend is drawn only when both lists have a first row to name.
  if (second != nullptr && !second->empty() && !levels.empty()) {
    // Which colours are whose.
    std::string upper = levels[0].player;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    DrawText(upper.c_str(), left, 16, kBar, buffer, 256);
    upper = (*second)[0].player;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    DrawText(upper.c_str(), left + 60, 16, kSecondBar, buffer, 256);
  }
  DrawText("LEVEL", 145, 228, kText, buffer, 256);
  const int n = static_cast<int>(levels.size());
  // With no levels the PNG holds only axes, grid and labels.
  if (n == 0) return WritePng(path.c_str(), kWidth, kHeight, buffer);
  // Each level gets 272 / n pixels: with 10 levels a slot is 27 wide, and bars are 25 wide alone
  // or 12 wide each when paired.
  const int slot = std::max(1, (right - left) / n);
  // The second series is drawn only when its length matches exactly, because drawSeries indexes it
  // with the first list's count.
  const bool two = second != nullptr && second->size() == levels.size();
  const int barWidth = std::max(1, two ? (slot - 2) / 2 : slot - 2);
  auto drawSeries = [&](const std::vector<LevelSummary>& series, int offset, uint16_t bar,
                        uint16_t point) {
    int previousX = -1, previousY = -1;
    for (int i = 0; i < n; ++i) {
      const LevelSummary& s = series[i];
      const int x0 = left + slot * i;
      // Integer bar height: 3 clears of 4 runs gives 182 * 3 / 4 = 136 pixels.
      const int barHeight = s.runs > 0 ? plotHeight * s.clears / s.runs : 0;
      FillRect(x0 + 1 + offset, bottom - barHeight, barWidth, barHeight, bar, buffer);
      if (s.medianClearSeconds >= 0 && boundSeconds > 0) {
        // Times past the bound are clamped to the top edge of the plot.
        const double share = std::min(1.0, s.medianClearSeconds / boundSeconds);
        const int x = x0 + slot / 2;
        const int y = bottom - static_cast<int>(plotHeight * share);
        FillRect(x - 1, y - 1, 3, 3, point, buffer);
        if (previousX >= 0) DrawLine(previousX, previousY, x, y, point, buffer);
        previousX = x;
        previousY = y;
      } else {
        // A level without a clear breaks the line, so points on either side are not joined across
        // the gap.
        previousX = -1;
      }
    }
  };
  drawSeries(levels, 0, kBar, kPoint);
  // The second bars sit one bar width to the right, inside the same slot.
  if (two) drawSeries(*second, barWidth, kSecondBar, kSecondPoint);
  for (int i = 0; i < n; ++i) {
    const LevelSummary& s = levels[i];
    // Above 40 levels no level labels are drawn; otherwise only the first level and multiples of 5
    // get one.
    if (n <= 40 && (s.level % 5 == 0 || i == 0)) {
      char label[8];
      std::snprintf(label, sizeof label, "%d", s.level);
      DrawText(label, left + slot * i, bottom + 4, kText, buffer, 256);
    }
  }
  return WritePng(path.c_str(), kWidth, kHeight, buffer);
}

namespace {

// The value a share `p` of the sorted values lies below, between the two
// nearest ranks.
double Quantile(const std::vector<int>& sorted, double p) {
  // Interpolates linearly between ranks: for {1, 2, 4, 7} and p = 0.25, at = 0.75, which gives 1 +
  // 0.75 * (2 - 1) = 1.75. Empty input gives 0.
  if (sorted.empty()) return 0;
  const double at = p * static_cast<double>(sorted.size() - 1);
  const std::size_t low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  return sorted[low] + (at - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

// kFailed, and any value outside the listed ones, falls through to "failed".
const char* EndName(PlaytestEnd end) {
  switch (end) {
    case PlaytestEnd::kCleared:
      return "cleared";
    case PlaytestEnd::kGameOver:
      return "game-over";
    case PlaytestEnd::kTimeUp:
      return "time-up";
    case PlaytestEnd::kDied:
      return "died";
    case PlaytestEnd::kCompleted:
      return "completed";
    case PlaytestEnd::kFailed:
      break;
  }
  return "failed";
}

}  // namespace

CampaignSummary SummariseCampaign(const char* player, const std::vector<PlaytestOutcome>& games) {
  CampaignSummary s;
  s.player = player;
  for (const PlaytestOutcome& o : games) {
    // Failed runs are left out of `reached`, so they do not enter the quartiles.
    if (o.end == PlaytestEnd::kFailed) {
      ++s.failed;
      continue;
    }
    ++s.runs;
    if (o.end == PlaytestEnd::kCompleted) ++s.completed;
    s.reached.push_back(o.levelReached);
  }
  // Sorts a copy, so `reached` keeps the order of `games`.
  std::vector<int> sorted = s.reached;
  std::sort(sorted.begin(), sorted.end());
  s.lowerQuartile = Quantile(sorted, 0.25);
  s.median = Quantile(sorted, 0.5);
  s.upperQuartile = Quantile(sorted, 0.75);
  return s;
}

std::string FormatCampaign(const std::vector<CampaignSummary>& players, int levels) {
  std::string out = "player  runs  lower quartile  median  upper quartile  completed\n";
  char line[256];
  for (const CampaignSummary& s : players) {
    std::snprintf(line, sizeof line, "%-6s %5d %15.1f %7.1f %15.1f %10d%s\n", s.player, s.runs,
                  s.lowerQuartile, s.median, s.upperQuartile, s.completed,
                  s.failed > 0 ? " (runs failed)" : "");
    out += line;
  }
  // Level L+1 stands for a run that cleared all L levels.
  constexpr int kBarWidth = 20;
  out += "\nruns that reached each level";
  for (const CampaignSummary& s : players) {
    std::snprintf(line, sizeof line, " | %-*s", kBarWidth + 4, s.player);
    out += line;
  }
  out += "\n";
  // Runs from level 1 to levels + 1, where the extra row is labelled "all cleared". The label
  // string is printed first and then overwritten by the number for the real levels.
  for (int level = 1; level <= levels + 1; ++level) {
    std::snprintf(line, sizeof line, "%28s", level > levels ? "all cleared" : "");
    if (level <= levels) std::snprintf(line, sizeof line, "%28d", level);
    out += line;
    for (const CampaignSummary& s : players) {
      // Counts the runs that reached at least this level, so the counts never rise from one row to
      // the next.
      const int count = static_cast<int>(std::count_if(
          s.reached.begin(), s.reached.end(), [level](int reached) { return reached >= level; }));
      // Rounds to the nearest of 20 columns: 3 of 7 runs gives (60 + 3) / 7 = 9 marks.
      const int width = s.runs > 0 ? (count * kBarWidth + s.runs / 2) / s.runs : 0;
      std::snprintf(line, sizeof line, " | %-*s %3d", kBarWidth, std::string(width, '#').c_str(),
                    count);
      out += line;
    }
    out += "\n";
  }
  return out;
}

std::string FormatCampaignCsv(const std::vector<CampaignSummary>& players,
                              const std::vector<std::vector<PlaytestOutcome>>& games) {
  std::string out = "player,seed,level_reached,end,lives_lost,score\n";
  char line[256];
  // Pairs players[p] with games[p] and stops at the shorter list. Failed runs are included here,
  // unlike in the summaries.
  for (std::size_t p = 0; p < players.size() && p < games.size(); ++p) {
    for (std::size_t i = 0; i < games[p].size(); ++i) {
      const PlaytestOutcome& o = games[p][i];
      // The seed column holds the run's 1-based position within games[p].
      std::snprintf(line, sizeof line, "%s,%zu,%d,%s,%d,%d\n", players[p].player, i + 1,
                    o.levelReached, EndName(o.end), o.livesLost, o.score);
      out += line;
    }
  }
  return out;
}
