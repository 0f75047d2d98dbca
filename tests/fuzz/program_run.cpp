#include "fuzz/program_run.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "fuzz/button_names.h"
#include "fuzz/fuzz_check.h"
#include "platform/backends/headless/button_script.h"
#include "platform/backends/headless/headless_run.h"
#include "platform/program.h"

// The fuzzer's edge counters (absent without coverage instrumentation), and
// the leak check of the sanitizer runtime (absent without it).
extern "C" {
__attribute__((weak)) extern uint8_t __start___sancov_cntrs[];
__attribute__((weak)) extern uint8_t __stop___sancov_cntrs[];
__attribute__((weak)) int __lsan_do_recoverable_leak_check();
}

namespace {

// START's release opens the title menu and START chooses NEW GAME.
const uint8_t kSkipTitle[][2] = {{10, 0}, {2, 1}, {2, 0}, {2, 1}, {1, 0}};

constexpr uint8_t kFlagSkipTitle = 1;
constexpr uint8_t kFlagSettings = 2;
constexpr uint8_t kFlagNoMaps = 4;

struct Shared {
  int covered;  // set by a child that ended through the exit hook
  uint8_t counters[1];
};

Shared* shared = nullptr;
size_t counterBytes = 0;
ProgramRun current;
uint64_t runs = 0;
// A leak check costs about as much as a short run; while fuzzing it is done on
// the first run and every eighth, so a single input given again is checked.
constexpr uint64_t kLeakCheckEvery = 8;
bool checkLeaks = true;

size_t CounterBytes() {
  if (__start___sancov_cntrs == nullptr || __stop___sancov_cntrs == nullptr) return 0;
  return static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}

void MapShared() {
  if (shared != nullptr) return;
  counterBytes = CounterBytes();
  void* memory = mmap(nullptr, sizeof(Shared) + counterBytes, PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  FUZZ_CHECK(memory != MAP_FAILED, "cannot map memory shared with the program runs");
  shared = static_cast<Shared*>(memory);
}

// Every way the program ends goes through exit(); this runs first.
void ChildExit() {
  current.checkAtEnd();
  if (checkLeaks && __lsan_do_recoverable_leak_check != nullptr &&
      __lsan_do_recoverable_leak_check() != 0) {
    std::fprintf(stderr, "fuzz: the program run leaked memory\n");
    _exit(1);
  }
  if (counterBytes > 0) std::memcpy(shared->counters, __start___sancov_cntrs, counterBytes);
  shared->covered = 1;
  _exit(0);
}

// One step as a script line: polls to hold, then 24 bits of buttons.
void StepFrom(const uint8_t* at, std::string* script) {
  *script += std::to_string(at[0]);
  const uint32_t buttons = at[1] | (at[2] << 8) | (at[3] << 16);
  for (int i = 0; i < static_cast<int>(std::size(kButtonNames)); ++i) {
    if (buttons & (1u << i)) *script += std::string(" ") + kButtonNames[i];
  }
  *script += "\n";
}

[[noreturn]] void RunChild(const std::string& script, uint32_t seed) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::atexit(ChildExit);
  headless::RunOptions options;
  options.dir = ScratchDir();
  options.frames = current.frames;
  options.seed = seed;
  std::string error;
  auto reader =
      std::make_unique<headless::ButtonScriptReader>(std::make_unique<std::istringstream>(script));
  if (!headless::BeginRun(options, std::move(reader), &error) || chdir(options.dir.c_str()) != 0) {
    std::fprintf(stderr, "fuzz: cannot start the program: %s\n", error.c_str());
    _exit(3);
  }
  headless::EndRun(ThisProgram().run());
}

}  // namespace

const ProgramRun& CurrentRun() {
  return current;
}

void RunProgramForked(const uint8_t* data, size_t size, uint64_t frames, void (*checkAtEnd)()) {
  MapShared();
  EmptyScratchDir();
  const uint8_t flags = size > 0 ? data[0] : 0;
  const uint32_t seed = size > 2 ? data[1] | (data[2] << 8) : 0;
  size_t at = size < 4 ? size : 4;
  const size_t stepCount = size > 3 ? data[3] : 0;

  std::string script;
  if (flags & kFlagSkipTitle) {
    for (const auto& s : kSkipTitle) {
      const uint8_t step[4] = {s[0], 0, static_cast<uint8_t>(s[1] ? 0x40 : 0), 0};  // START
      StepFrom(step, &script);
    }
  }
  for (size_t i = 0; i < stepCount && at + 4 <= size; ++i, at += 4) StepFrom(data + at, &script);
  if ((flags & kFlagSettings) && at + 16 <= size) {
    WriteScratchFile("zentravok.cfg", data + at, 16);
    at += 16;
  }
  current = {frames, checkAtEnd, nullptr, 0};
  if (!(flags & kFlagNoMaps)) {
    current.mapsData = data + at;
    current.mapsSize = size - at;
    WriteScratchFile("maps.dat", current.mapsData, current.mapsSize);
  }

  checkLeaks = counterBytes == 0 || runs++ % kLeakCheckEvery == 0;
  shared->covered = 0;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  FUZZ_CHECK(child >= 0, "cannot start a program run");
  if (child == 0) RunChild(script, seed);

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    FUZZ_CHECK(errno == EINTR, "lost the program run");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !shared->covered) {
    if (WIFSIGNALED(status)) {
      std::fprintf(stderr, "fuzz: the program run died of signal %d\n", WTERMSIG(status));
    } else {
      std::fprintf(stderr, "fuzz: the program run failed with status %d\n", WEXITSTATUS(status));
    }
    std::abort();
  }
  if (counterBytes > 0) std::memcpy(__start___sancov_cntrs, shared->counters, counterBytes);
}
