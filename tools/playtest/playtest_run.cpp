#include "tools/playtest/playtest_run.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "game/audio/mixer.h"
#include "game/audio/sound_ids.h"
#include "game/audio/sound_table.h"
#include "game/monsters/creature_kinds.h"
#include "game/player/player.h"
#include "game/records/game_recorder.h"
#include "game/records/replay_file.h"
#include "game/shell/game_main.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"
#include "game/world/game_object.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "platform/backends/headless/headless.h"
#include "platform/backends/headless/headless_run.h"
#include "platform/input.h"
#include "platform/safe_file.h"
#include "tools/playtest/autopilot.h"
#include "tools/playtest/human_pilot.h"

namespace {

// Polls of the title screen: START's release opens the title menu, and the
// release of a second START chooses NEW GAME at the level set beforehand.
constexpr uint32_t kFirstStart = 10;
constexpr uint32_t kSecondStart = 14;
// A level that has not started after this many polls never will.
constexpr uint32_t kStartPollLimit = 5000;

class CPlaytestWorker {
 public:
  CPlaytestWorker(const PlaytestJob& job, int resultFd, std::FILE* deathLog)
      : job(job), resultFd(resultFd), human(job.seed), deathLog(deathLog) {}

  static void Poll(void* context) { static_cast<CPlaytestWorker*>(context)->OnPoll(); }

 private:
  void OnPoll();
  [[noreturn]] void Finish(PlaytestEnd end);
  void Hold(const std::vector<int>& buttons);
  // Notes where a death sound that began since the last poll starts in the
  // recording.
  void NoteDeathSounds();
  // The chosen player's buttons for this poll.
  std::vector<int> PilotButtons();

  PlaytestJob job;
  int resultFd;
  CAutopilot pilot;
  CHumanPilot human;
  uint32_t polls = 0;
  bool playing = false;
  int32_t lastLives = 0;
  PlaytestOutcome outcome;
  std::FILE* deathLog;
  uint64_t lastDeathStart = UINT64_MAX;
  uint32_t firstFrame = 0;  // frames shown before the level began
  uint32_t firstPoll = 0;
};

void CPlaytestWorker::NoteDeathSounds() {
  if (deathLog == nullptr) return;
  const CMixer* mixer = CMixer::Instance();
  // Frames mixed so far: those the device took and those waiting in the ring.
  const uint64_t mixed = headless::SoundBytesAccepted() / 4 + uint64_t(mixer->queued) / 2;
  for (const Voice& voice : mixer->voices) {
    if (!voice.active || voice.soundId != kSoundPlayerDeath) continue;
    const uint64_t start = mixed - uint64_t(voice.position);
    if (start != lastDeathStart) {
      std::fprintf(deathLog, "death-sound %llu frame %u\n", static_cast<unsigned long long>(start),
                   CGameState::Instance()->frameCount);
      lastDeathStart = start;
    }
  }
}

void CPlaytestWorker::Hold(const std::vector<int>& buttons) {
  headless::ReleaseAllButtons();
  for (int bit : buttons) headless::SetButton(bit, true);
}

std::vector<int> CPlaytestWorker::PilotButtons() {
  return job.player == PlaytestPlayer::kHuman ? human.Decide() : pilot.Decide();
}

void CPlaytestWorker::Finish(PlaytestEnd end) {
  outcome.end = end;
  // A game that cleared its last level reached the one after it.
  outcome.levelReached =
      CLevelManager::Instance()->level + (end == PlaytestEnd::kCompleted ? 2 : 1);
  if (!job.replaysDir.empty() && !job.idle) {
    // The game as played up to this poll, with the result it has now.
    Replay replay;
    const ReplayEnd ended =
        CGameState::Instance()->gameOver ? ReplayEnd::kGameOver : ReplayEnd::kCut;
    if (CGameRecorder::Instance()->End(ended, &replay)) {
      char name[64];
      // The human-like player's runs beside the steady one's, under names of their own.
      std::snprintf(name, sizeof name, "/level-%03d-seed-%u%s.zvr", job.level + 1, job.seed,
                    job.player == PlaytestPlayer::kHuman ? "-human" : "");
      const std::vector<uint8_t> bytes = EncodeReplay(replay);
      const std::string path = job.replaysDir + name;
      if (!WriteFileSafely(path.c_str(), bytes.data(), bytes.size())) {
        std::fprintf(stderr, "zv-playtest: cannot write %s\n", path.c_str());
      }
    }
  }
  outcome.frames = CGameState::Instance()->frameCount;
  if (const CPlayer* player = FindPlayer(1)) {
    outcome.score = player->score;
    outcome.disks = static_cast<int32_t>(player->disks);
  }
  const bool written = write(resultFd, &outcome, sizeof outcome) == sizeof outcome;
  if (deathLog != nullptr) {
    std::fprintf(deathLog, "lives-lost %d\n", outcome.livesLost);
    std::fclose(deathLog);
    headless::EndRun(written ? 0 : 3);  // finishes the recording
  }
  _exit(written ? 0 : 3);
}

void CPlaytestWorker::OnPoll() {
  ++polls;
  if (!playing) {
    const bool start = (polls > kFirstStart && polls <= kFirstStart + 2) ||
                       (polls > kSecondStart && polls <= kSecondStart + 2);
    Hold(start ? std::vector<int>{kButtonStart} : std::vector<int>{});
    if (CLevelManager::Instance()->level == job.level && FindPlayer(1) != nullptr) {
      playing = true;
      lastLives = FindPlayer(1)->lives;
      firstFrame = headless::FramesShown();
      firstPoll = polls;
    } else if (polls > kStartPollLimit) {
      Finish(PlaytestEnd::kFailed);
    }
    if (!playing) return;
  }

  const CGameState* state = CGameState::Instance();
  const CPlayer* player = FindPlayer(1);
  for (const CGameObject* object : CObjectManager::Instance()->Objects()) {
    if (object != nullptr && !object->dead && FindCreatureKind(object->kind) != nullptr) {
      outcome.kindsMet |= 1u << object->kind;
    }
  }
  NoteDeathSounds();
  if (player != nullptr) {
    if (player->lives < lastLives) outcome.livesLost += lastLives - player->lives;
    lastLives = player->lives;
  }
  if (deathLog != nullptr) {
    // A recording runs its full length of displayed frames, through a game
    // over or into the next level, so that every death's sound is in it
    // whole.
    if (state->gameOver && lastLives > 0) {
      outcome.livesLost += lastLives;
      lastLives = 0;
    }
    // Polls bound it too, should a wait (the level-complete panel) show none.
    if (headless::FramesShown() - firstFrame >= job.maxFrames ||
        polls - firstPoll > 4 * job.maxFrames) {
      Finish(PlaytestEnd::kTimeUp);
    }
    // A cleared level goes on to the next, as a player would.
    const bool cleared = player != nullptr && player->disks >= 5;
    Hold(cleared ? std::vector<int>{kButtonStart} : PilotButtons());
    return;
  }
  if (job.campaignLevels > 0) {
    if (state->gameOver) {
      if (lastLives > 0) outcome.livesLost += lastLives;
      Finish(PlaytestEnd::kGameOver);
    }
    // The bound holds for each level: frames count from each level's start.
    if (state->frameCount >= job.maxFrames) Finish(PlaytestEnd::kTimeUp);
    const bool cleared = player != nullptr && player->disks >= 5;
    if (cleared && CLevelManager::Instance()->level + 1 >= job.level + job.campaignLevels) {
      Finish(PlaytestEnd::kCompleted);
    }
    // START goes on to the next level, as a player would.
    Hold(cleared ? std::vector<int>{kButtonStart} : PilotButtons());
    return;
  }
  if (state->gameOver) {
    // The object manager takes the last life away when it leaves the list.
    if (lastLives > 0) outcome.livesLost += lastLives;
    Finish(job.idle ? PlaytestEnd::kDied : PlaytestEnd::kGameOver);
  }
  if (job.idle && outcome.livesLost > 0) Finish(PlaytestEnd::kDied);
  if (player != nullptr && player->disks >= 5) Finish(PlaytestEnd::kCleared);
  if (state->frameCount >= job.maxFrames) Finish(PlaytestEnd::kTimeUp);
  Hold(job.idle ? std::vector<int>{} : PilotButtons());
}

struct Running {
  pid_t pid;
  int fd;
  std::size_t job;
};

// The worker starts afresh from the program file, so that what the tool did
// before (how many jobs it planned, what it allocated) cannot shape the
// worker's memory, and a level's runs are the same whichever other levels
// are in the report.
[[noreturn]] void StartWorker(const PlaytestJob& job, int resultFd, const std::string& dir) {
  std::vector<std::string> words{"zv-playtest",
                                 kWorkerFlag,
                                 std::to_string(job.level),
                                 std::to_string(job.seed),
                                 job.idle ? "1" : "0",
                                 std::to_string(job.maxFrames),
                                 std::to_string(resultFd),
                                 dir,
                                 job.replaysDir.empty() ? "-" : job.replaysDir,
                                 std::to_string(static_cast<int>(job.player)),
                                 std::to_string(job.campaignLevels)};
  if (!job.audioDir.empty()) words.push_back(job.audioDir);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv("/proc/self/exe", argv.data());
  _exit(3);
}

}  // namespace

const char* PlayerName(PlaytestPlayer player) {
  return player == PlaytestPlayer::kHuman ? "human" : "steady";
}

std::string PlaytestRecordingName(const PlaytestJob& job) {
  char name[64];
  std::snprintf(name, sizeof name, "level-%02d-seed-%u%s", job.level + 1, job.seed,
                job.player == PlaytestPlayer::kHuman ? "-human" : "");
  return name;
}

[[noreturn]] void PlayPlaytestJob(const PlaytestJob& job, int resultFd, const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(3);
  headless::RunOptions options;
  options.seed = job.seed;
  std::FILE* deathLog = nullptr;
  if (!job.audioDir.empty()) {
    const std::string name = job.audioDir + "/" + PlaytestRecordingName(job);
    options.audioPath = name + ".wav";
    deathLog = std::fopen((name + ".txt").c_str(), "w");
    if (deathLog == nullptr) _exit(3);
  }
  std::string error;
  if (!headless::BeginRun(options, nullptr, &error)) _exit(3);
  CMenu::Instance()->chosenLevel = job.level;
  CPlaytestWorker worker(job, resultFd, deathLog);
  headless::SetInputSource(&CPlaytestWorker::Poll, &worker);
  GameMain();
  _exit(3);  // the game ended without the run reporting
}

std::vector<PlaytestOutcome> RunPlaytestJobs(const std::vector<PlaytestJob>& jobs, int workers,
                                             const std::string& dir) {
  std::vector<PlaytestOutcome> outcomes(jobs.size());
  std::vector<Running> running;
  std::size_t next = 0;
  if (workers < 1) workers = 1;
  std::fflush(stdout);
  std::fflush(stderr);
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && running.size() < static_cast<std::size_t>(workers)) {
      int fds[2];
      if (pipe(fds) != 0) break;
      // Only this worker's end goes on into the worker; the tool keeps its own.
      fcntl(fds[0], F_SETFD, FD_CLOEXEC);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        StartWorker(jobs[next], fds[1], dir);
      }
      close(fds[1]);
      if (pid < 0) {
        close(fds[0]);
        break;
      }
      running.push_back({pid, fds[0], next++});
    }
    if (running.empty()) break;  // no process could be started
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    for (std::size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != done) continue;
      PlaytestOutcome outcome;
      if (read(running[i].fd, &outcome, sizeof outcome) == sizeof outcome) {
        outcomes[running[i].job] = outcome;
      }
      close(running[i].fd);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return outcomes;
}
