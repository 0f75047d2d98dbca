// zv-playtest: plays every level of a levels file with a built-in player
// (the steady autopilot, one with human limits, or both), and with a ship
// that does nothing, over a number of seeds, and reports how each level
// went; or plays whole games from level 1 and reports the level reached.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/levels/maps_check.h"
#include "tools/playtest/playtest_report.h"
#include "tools/playtest/playtest_run.h"

namespace {

constexpr int kDefaultSeeds = 10;
constexpr int kDefaultSeconds = 180;

int Usage() {
  std::cerr << "usage: zv-playtest MAPS.DAT [--levels A-B] [--seeds N] [--jobs N] [--seconds S]\n"
               "                  [--player steady|human|both] [--campaign]\n"
               "                  [--csv FILE] [--plot FILE.png] [--no-baseline] [--audio DIR]\n"
               "                  [--replays DIR]\n"
               "  --levels A-B   levels to play, counted from 1 (default: one per map)\n"
               "  --player P     who plays: the steady autopilot (default), the one with human\n"
               "                 limits, or both, side by side\n"
               "  --campaign     whole games from level 1 with three lives, each level cut off\n"
               "                 after --seconds: reports the level each run reached\n"
               "                 (CSV: one row per run; no plot, no baseline)\n"
               "  --seeds N      runs per level, with seeds 1..N (default 10)\n"
               "  --jobs N       processes playing side by side (default 2)\n"
               "  --seconds S    game seconds after which a run is cut off (default 180)\n"
               "  --csv FILE     write the table as CSV to FILE\n"
               "  --plot FILE    draw clear rate and time to clear per level into a PNG\n"
               "  --no-baseline  leave out the runs of a ship that does nothing\n"
               "  --audio DIR    record each autopilot run's sound as DIR/level-LL-seed-S.wav,\n"
               "                 with the start of each of the player's death sounds in\n"
               "                 DIR/level-LL-seed-S.txt (DIR must exist)\n"
               "  --replays DIR  keep every autopilot run as a recorded game in DIR\n"
               "                 (level-LLL-seed-S.zvr; zv-replay verify proves them)\n";
  // Exit status 2 marks a command-line error, apart from the status 1 used for failed runs, reads
  // and writes.
  return 2;
}

// Accepts only a whole base-10 number within [low, high]. An empty string, trailing text such as
// "12x", or an out-of-range value gives false and leaves *out unchanged.
bool ParseInt(const char* text, int low, int high, int* out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  *out = static_cast<int>(value);
  return true;
}

// Creates or truncates the file and writes the bytes unchanged. Checking the stream after close
// makes a failed open, a short write or a failed flush all give false.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // A worker is started with kWorkerFlag followed by exactly nine or ten values: level, seed, idle
  // flag, frame limit, descriptor, a value passed through to PlayPlaytestJob, the replays folder
  // or "-", the player, the campaign level count and, optionally, the audio folder.
  if ((argc == 11 || argc == 12) && std::strcmp(argv[1], kWorkerFlag) == 0) {
    PlaytestJob job;
    int idle = 0, fd = -1, frames = 0, player = 0;
    if (!ParseInt(argv[2], 0, 254, &job.level) || !ParseInt(argv[4], 0, 1, &idle) ||
        !ParseInt(argv[5], 1, 1 << 30, &frames) || !ParseInt(argv[6], 0, 1 << 20, &fd) ||
        !ParseInt(argv[9], 0, 1, &player) || !ParseInt(argv[10], 0, 255, &job.campaignLevels)) {
      return Usage();
    }
    job.player = static_cast<PlaytestPlayer>(player);
    int seed = 0;
    // The seed is parsed on its own, then widened to the unsigned seed the job holds.
    if (!ParseInt(argv[3], 0, 1 << 30, &seed)) return Usage();
    job.seed = static_cast<uint32_t>(seed);
    job.idle = idle == 1;
    job.maxFrames = static_cast<uint32_t>(frames);
    if (std::strcmp(argv[8], "-") != 0) job.replaysDir = argv[8];
    if (argc == 12) job.audioDir = argv[11];
    PlayPlaytestJob(job, fd, argv[7]);
  }
  std::string mapsPath, csvPath, plotPath, audioDir, replaysDir;
  int firstLevel = 0, lastLevel = 0, seeds = kDefaultSeeds, jobs = 2, seconds = kDefaultSeconds;
  bool baseline = true, campaign = false;
  std::vector<PlaytestPlayer> players{PlaytestPlayer::kSteady};
  // An option that takes a value matches only when a further argument follows. Otherwise it falls
  // to the positional branch, where a leading dash gives usage.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--levels" && hasValue) {
      // A range without a dash names a single level, so "5" plays only level 5 and "3-7" plays
      // levels 3 through 7. A reversed range such as "7-3" is rejected.
      const std::string range = argv[++i];
      const std::size_t dash = range.find('-');
      const std::string a = range.substr(0, dash);
      const std::string b = dash == std::string::npos ? a : range.substr(dash + 1);
      if (!ParseInt(a.c_str(), 1, 255, &firstLevel) || !ParseInt(b.c_str(), 1, 255, &lastLevel) ||
          lastLevel < firstLevel) {
        return Usage();
      }
    } else if (arg == "--seeds" && hasValue) {
      if (!ParseInt(argv[++i], 1, 1000, &seeds)) return Usage();
    } else if (arg == "--jobs" && hasValue) {
      if (!ParseInt(argv[++i], 1, 64, &jobs)) return Usage();
    } else if (arg == "--seconds" && hasValue) {
      if (!ParseInt(argv[++i], 1, 3600, &seconds)) return Usage();
    } else if (arg == "--csv" && hasValue) {
      csvPath = argv[++i];
    } else if (arg == "--plot" && hasValue) {
      plotPath = argv[++i];
    } else if (arg == "--audio" && hasValue) {
      // The runs play in a folder of their own, so the path is made absolute.
      char* full = realpath(argv[++i], nullptr);
      if (full == nullptr) {
        std::cerr << "zv-playtest: no folder " << argv[i] << "\n";
        return 1;
      }
      audioDir = full;
      std::free(full);
    } else if (arg == "--replays" && hasValue) {
      replaysDir = argv[++i];
    } else if (arg == "--player" && hasValue) {
      const std::string name = argv[++i];
      if (name == "steady") {
        players = {PlaytestPlayer::kSteady};
      } else if (name == "human") {
        players = {PlaytestPlayer::kHuman};
      } else if (name == "both") {
        players = {PlaytestPlayer::kSteady, PlaytestPlayer::kHuman};
      } else {
        return Usage();
      }
    } else if (arg == "--campaign") {
      campaign = true;
    } else if (arg == "--no-baseline") {
      baseline = false;
    } else if (arg.empty() || arg[0] == '-' || !mapsPath.empty()) {
      return Usage();
    } else {
      mapsPath = arg;
    }
  }
  if (mapsPath.empty()) return Usage();
  if (!replaysDir.empty()) {
    // The runs play in a directory of their own.
    char* absolute = realpath(replaysDir.c_str(), nullptr);
    if (absolute == nullptr) {
      std::cerr << "zv-playtest: --replays " << replaysDir << " is not an existing directory\n";
      return 1;
    }
    replaysDir = absolute;
    std::free(absolute);
  }

  std::ifstream file(mapsPath, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the stream failed without eof, and that case is reported
  // here.
  if (!file && !file.eof()) {
    std::cerr << "zv-playtest: cannot read " << mapsPath << "\n";
    return 1;
  }
  // The maps are decoded only to count them. A file that decodes to nothing ends the tool before
  // any directory is made.
  const int mapCount = static_cast<int>(DecodeMapsData(bytes).size());
  if (mapCount == 0) {
    std::cerr << "zv-playtest: " << mapsPath << " holds no maps\n";
    return 1;
  }
  // A first level still at 0 means --levels was not given, so every map is played once.
  if (firstLevel == 0) {
    firstLevel = 1;
    lastLevel = mapCount;
  }

  // The game reads "maps.dat" from its working directory: every run plays in
  // a private directory holding a copy, beside no settings file.
  char dir[] = "/tmp/zv-playtest-XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place, so dir then names the new directory.
  if (mkdtemp(dir) == nullptr) {
    std::cerr << "zv-playtest: cannot make a working directory\n";
    return 1;
  }
  const std::string copy = std::string(dir) + "/maps.dat";
  const bool copied = WriteText(copy, std::string(bytes.begin(), bytes.end()));

  // The frame limit is truncated toward zero from the seconds divided by the frame length.
  const uint32_t maxFrames = static_cast<uint32_t>(seconds / kSecondsPerFrame);
  std::vector<PlaytestJob> all;
  // The order of jobs is the order results are read back by slice below. A campaign lists each
  // player's seeds. Otherwise each level lists each player's seeds, then the idle seeds.
  if (campaign) {
    for (PlaytestPlayer player : players) {
      for (int seed = 1; seed <= seeds; ++seed) {
        PlaytestJob job;
        job.seed = static_cast<uint32_t>(seed);
        job.maxFrames = maxFrames;
        job.player = player;
        job.campaignLevels = mapCount;
        all.push_back(job);
      }
    }
  } else {
    for (int level = firstLevel; level <= lastLevel; ++level) {
      for (PlaytestPlayer player : players) {
        for (int seed = 1; seed <= seeds; ++seed) {
          // Levels are counted from 1 on the command line but from 0 in a job.
          all.push_back({level - 1, static_cast<uint32_t>(seed), false, maxFrames, replaysDir,
                         audioDir, player});
        }
      }
      for (int seed = 1; baseline && seed <= seeds; ++seed) {
        // An idle job records neither replays nor audio and keeps the job's default player.
        all.push_back({level - 1, static_cast<uint32_t>(seed), true, maxFrames, "", ""});
      }
    }
  }
  std::vector<PlaytestOutcome> outcomes;
  // Runs start only when the copy was written. The copy and then the emptied directory are removed
  // either way, before the write failure is reported.
  if (copied) outcomes = RunPlaytestJobs(all, jobs, dir);
  std::remove(copy.c_str());
  rmdir(dir);
  if (!copied) {
    std::cerr << "zv-playtest: cannot write " << copy << "\n";
    return 1;
  }

  int status = 0;
  // Hands out the next count outcomes from *at and advances it, so each call must match one block
  // of jobs in the order they were built.
  auto slice = [&outcomes](std::size_t* at, int count) {
    std::vector<PlaytestOutcome> part(outcomes.begin() + static_cast<std::ptrdiff_t>(*at),
                                      outcomes.begin() + static_cast<std::ptrdiff_t>(*at + count));
    *at += static_cast<std::size_t>(count);
    return part;
  };
  std::size_t at = 0;
  if (campaign) {
    std::vector<CampaignSummary> summaries;
    std::vector<std::vector<PlaytestOutcome>> games;
    for (PlaytestPlayer player : players) {
      games.push_back(slice(&at, seeds));
      summaries.push_back(SummariseCampaign(PlayerName(player), games.back()));
      // Any failed run in any player's games makes the exit status 1, though the report is still
      // printed.
      if (summaries.back().failed > 0) status = 1;
    }
    std::cout << FormatCampaign(summaries, mapCount);
    if (!csvPath.empty() && !WriteText(csvPath, FormatCampaignCsv(summaries, games))) {
      std::cerr << "zv-playtest: cannot write " << csvPath << "\n";
      status = 1;
    }
    return status;
  }

  // One table per player, each level's rows in the players' order.
  std::vector<std::vector<LevelSummary>> tables(players.size());
  for (int level = firstLevel; level <= lastLevel; ++level) {
    std::vector<std::vector<PlaytestOutcome>> played;
    // Each player's seeds come before the idle seeds for the same level, as the jobs were queued.
    for (std::size_t p = 0; p < players.size(); ++p) played.push_back(slice(&at, seeds));
    const std::vector<PlaytestOutcome> idle =
        baseline ? slice(&at, seeds) : std::vector<PlaytestOutcome>();
    for (std::size_t p = 0; p < players.size(); ++p) {
      // The map number wraps round the maps file. For example, with 20 maps, level 23 gives (22 %
      // 20) + 1 = 3.
      LevelSummary summary = SummariseLevel(level, (level - 1) % mapCount + 1, played[p], idle);
      summary.player = PlayerName(players[p]);
      tables[p].push_back(summary);
    }
  }
  std::string csv;
  for (const std::vector<LevelSummary>& table : tables) {
    // Each table's CSV after the first drops a leading part as long as the CSV of an empty table,
    // so that opening text appears only once.
    csv += FormatCsv(table).substr(csv.empty() ? 0 : FormatCsv({}).size());
  }
  // Both players are shown side by side only when there are exactly two tables, which is what
  // --player both gives.
  std::cout << (tables.size() == 2 ? FormatSideBySide(tables[0], tables[1], seconds)
                                   : FormatTable(tables[0], seconds));
  if (!csvPath.empty() && !WriteText(csvPath, csv)) {
    std::cerr << "zv-playtest: cannot write " << csvPath << "\n";
    status = 1;
  }
  // The plot draws the second player's table too when there is one.
  if (!plotPath.empty() &&
      !WritePlot(plotPath, tables[0], seconds, tables.size() == 2 ? &tables[1] : nullptr)) {
    std::cerr << "zv-playtest: cannot write " << plotPath << "\n";
    status = 1;
  }
  // The exit status becomes 1 when any level had a failed run, even after the report and files
  // were written.
  for (const std::vector<LevelSummary>& table : tables) {
    for (const LevelSummary& s : table) {
      if (s.failed > 0) status = 1;
    }
  }
  return status;
}
