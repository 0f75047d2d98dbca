/*
 * Loads a script of timed steps once. Then, at each shown frame, it pushes the due key and window
 * events into SDL's own queue, or appends timing and state lines to files. LoadSmokeScript fills
 * the shared step list and must run before RunSmokeSteps, which otherwise finds nothing to do. The
 * held-modifier mask lives across calls, so a key pushed while a modifier step is still down
 * carries that modifier.
 */
#include "platform/backends/sdl/smoke_script.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/program.h"

namespace desktop {
namespace {

enum class Action { Down, Up, Tap, FocusLost, Minimise, State, Time };

struct Step {
  long frame;
  Action action;
  SDL_Scancode key;
  std::string file;
};

// Kept in file order; each frame scans the whole list, so the steps of one frame run in the order
// they were written.
std::vector<Step> steps;
// Modifier keys the script holds down: "5 down Left Alt" then "6 tap Return" pushes Return with
// KMOD_LALT, as Alt+Enter.
Uint16 modifiers = KMOD_NONE;

// Only left Alt, right Alt, left Ctrl and left Shift count; any other key leaves the mask as it
// is.
Uint16 ModifierOf(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_LALT:
      return KMOD_LALT;
    case SDL_SCANCODE_RALT:
      return KMOD_RALT;
    case SDL_SCANCODE_LCTRL:
      return KMOD_LCTRL;
    case SDL_SCANCODE_LSHIFT:
      return KMOD_LSHIFT;
    default:
      return KMOD_NONE;
  }
}

// The mask is updated before the event is built, so a modifier's own down event already carries
// its bit and its up event no longer does.
void PushKey(uint32_t windowId, SDL_Scancode key, bool down) {
  if (down)
    modifiers |= ModifierOf(key);
  else
    modifiers &= static_cast<Uint16>(~ModifierOf(key));
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = windowId;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key;
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void PushWindowEvent(uint32_t windowId, SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = static_cast<Uint8>(what);
  SDL_PushEvent(&event);
}

// The argument is the rest of the line, trimmed at both ends, so key names with spaces survive:
// "12 tap Left Alt" gives frame 12, Tap and the Left Alt scancode. A missing or sub-1 frame
// rejects the line.
bool ParseStep(const std::string& line, Step* step) {
  std::istringstream in(line);
  std::string action;
  if (!(in >> step->frame >> action) || step->frame < 1) return false;
  std::string argument;
  std::getline(in >> std::ws, argument);
  argument.erase(argument.find_last_not_of(" \t\r") + 1);
  if (action == "down" || action == "up" || action == "tap") {
    step->action = action == "down" ? Action::Down : action == "up" ? Action::Up : Action::Tap;
    step->key = SDL_GetScancodeFromName(argument.c_str());
    return step->key != SDL_SCANCODE_UNKNOWN;
  }
  if (action == "focus-lost" || action == "minimise") {
    step->action = action == "focus-lost" ? Action::FocusLost : Action::Minimise;
    return argument.empty();
  }
  if (action == "state" || action == "time") {
    step->action = action == "state" ? Action::State : Action::Time;
    step->file = argument;
    return !argument.empty();
  }
  return false;
}

}  // namespace

bool LoadSmokeScript(const char* programName) {
  const char* path = std::getenv("ZV_SMOKE_EVENTS");
  if (path == nullptr) return true;
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the event script %s\n", programName, path);
    return false;
  }
  std::string line;
  // Line numbers count blank and comment lines too, so a message points at the file's own line.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = line.substr(0, line.find('#'));
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    Step step{};
    if (!ParseStep(text, &step)) {
      std::fprintf(stderr, "%s: %s:%d: not understood: %s\n", programName, path, number,
                   line.c_str());
      return false;
    }
    steps.push_back(step);
  }
  return true;
}

void RunSmokeSteps(long frame, uint32_t windowId) {
  for (const Step& step : steps) {
    if (step.frame != frame) continue;
    switch (step.action) {
      case Action::Down:
      case Action::Up:
        PushKey(windowId, step.key, step.action == Action::Down);
        break;
      // Down and up go out in the same frame, so both are queued before the program's next poll.
      case Action::Tap:
        PushKey(windowId, step.key, true);
        PushKey(windowId, step.key, false);
        break;
      case Action::FocusLost:
        PushWindowEvent(windowId, SDL_WINDOWEVENT_FOCUS_LOST);
        break;
      case Action::Minimise:
        PushWindowEvent(windowId, SDL_WINDOWEVENT_MINIMIZED);
        break;
      case Action::Time:
        // The file is opened and closed for each step, so repeated steps and runs append to it; a
        // file that cannot be opened makes the step do nothing.
        if (std::FILE* out = std::fopen(step.file.c_str(), "a")) {
          const double ms = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter()) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
          timespec cpu{};
          clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
          std::fprintf(out, "%ld %.3f %.3f\n", frame, ms,
                       static_cast<double>(cpu.tv_sec) * 1000.0 + cpu.tv_nsec / 1e6);
          std::fclose(out);
        }
        break;
      case Action::State:
        if (std::FILE* out = std::fopen(step.file.c_str(), "a")) {
          // Without a writeState function the file is still opened, but nothing is written.
          if (ThisProgram().writeState != nullptr) ThisProgram().writeState(out);
          std::fclose(out);
        }
        break;
    }
  }
}

}  // namespace desktop
