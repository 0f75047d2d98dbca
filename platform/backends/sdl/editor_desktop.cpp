/*
 * Connects SDL events, frames, the window title and end signals to the editor whenever
 * OfferedEditingSeam returns a seam, and stands aside when it returns null. HandleEditorEvent
 * forwards mouse, wheel and shortcut keys to the seam; ShortcutKey records in takenKeys each key
 * pressed with Ctrl, so that KeyTakenByShortcut keeps it from acting as a button until its
 * release. PrepareEditorFrame copies each frame into overlay for the seam to draw on, and renames
 * the window only when the title changes. CatchEndSignals installs a handler that only records the
 * signal; EndIfSignalled later keeps unsaved maps and ends the process by that signal.
 */
#include "platform/backends/sdl/editor_desktop.h"

#include <unistd.h>

#include <bitset>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/recovery_file.h"
#include "platform/editing_seam.h"
#include "platform/hardware.h"
#include "platform/levels_path.h"
#include "platform/program.h"

namespace desktop {
namespace {

// One bit per scancode, set while a key pressed with Ctrl is held and cleared on its release.
std::bitset<SDL_NUM_SCANCODES> takenKeys;
// The copy the seam draws on; the caller gets this buffer, so it stays valid only until the next
// PrepareEditorFrame.
uint16_t overlay[kScreenPixels];
// The title last given to SDL, so that SDL_SetWindowTitle runs only when the title changes.
std::string shownTitle;

// Stored by the handler and read by EndIfSignalled; a volatile sig_atomic_t store is one of the
// few things a signal handler may do.
volatile std::sig_atomic_t endSignal = 0;

// Records the number and nothing else: saving and shutting down happen later in EndIfSignalled,
// outside the handler.
extern "C" void NoteEndSignal(int number) {
  endSignal = number;
}

const char* SignalName(int number) {
  return number == SIGINT ? "SIGINT" : number == SIGTERM ? "SIGTERM" : "a signal";
}

bool ShortcutKey(const SDL_KeyboardEvent& key, CEditingSeam* seam) {
  const SDL_Keymod mod = static_cast<SDL_Keymod>(key.keysym.mod);
  // Ctrl counts only without Alt or GUI held, so those combinations are never shortcuts.
  const bool ctrl = (mod & KMOD_CTRL) != 0 && (mod & (KMOD_ALT | KMOD_GUI)) == 0;
  const SDL_Keycode code = key.keysym.sym;
  // A fresh press without Ctrl is a button again, should the release of an
  // earlier press with Ctrl have been lost.
  if (key.keysym.scancode < SDL_NUM_SCANCODES && key.repeat == 0) {
    takenKeys.set(key.keysym.scancode, ctrl);
  }
  if (ctrl) {
    // Ctrl+Z is undo and Ctrl+Shift+Z is redo; both repeat while the key is held, unlike save.
    if (code == SDLK_z) {
      seam->RunShortcut((mod & KMOD_SHIFT) != 0 ? CEditingSeam::Shortcut::Redo
                                                : CEditingSeam::Shortcut::Undo);
    } else if (code == SDLK_y) {
      seam->RunShortcut(CEditingSeam::Shortcut::Redo);
    } else if (code == SDLK_s) {
      // Save runs on the first press only, not on auto-repeat.
      if (key.repeat == 0) seam->RunShortcut(CEditingSeam::Shortcut::Save);
    } else {
      // The event is not consumed, yet the key stays marked in takenKeys, so KeyTakenByShortcut
      // still keeps it from being a button.
      return false;
    }
    return true;
  }
  if (key.keysym.scancode == SDL_SCANCODE_PAGEUP) {
    seam->RunShortcut(CEditingSeam::Shortcut::PreviousMap);
    return true;
  }
  if (key.keysym.scancode == SDL_SCANCODE_PAGEDOWN) {
    seam->RunShortcut(CEditingSeam::Shortcut::NextMap);
    return true;
  }
  return false;
}

}  // namespace

bool HandleEditorEvent(const SDL_Event& event) {
  // Releases are handled before the seam is looked up, so a key marked while the editor was open
  // is freed even if the seam has gone; the release still goes on to the rest of the program.
  if (event.type == SDL_KEYUP && event.key.keysym.scancode < SDL_NUM_SCANCODES) {
    takenKeys.reset(event.key.keysym.scancode);
    return false;
  }
  CEditingSeam* seam = OfferedEditingSeam();
  if (seam == nullptr) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
      return ShortcutKey(event.key, seam);
    case SDL_MOUSEMOTION:
      seam->PointerMoved(event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other mouse buttons are swallowed without reaching the seam.
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
        const bool right = event.button.button == SDL_BUTTON_RIGHT;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          seam->PointerPressed(event.button.x, event.button.y, right);
        } else {
          seam->PointerReleased(event.button.x, event.button.y, right);
        }
      }
      return true;
    case SDL_MOUSEWHEEL: {
      // SDL reports reversed values when the direction is flipped; negating restores the usual
      // sign, so y = 1 with a flipped wheel gives -1.
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      seam->WheelTurned(steps);
      return true;
    }
    default:
      return false;
  }
}

bool KeyTakenByShortcut(SDL_Scancode scancode) {
  if (OfferedEditingSeam() == nullptr) return false;
  // In the editor, either Ctrl key is never a button.
  if (scancode == SDL_SCANCODE_LCTRL || scancode == SDL_SCANCODE_RCTRL) return true;
  // The lower bound keeps a negative scancode from indexing the bitset.
  return scancode >= 0 && scancode < SDL_NUM_SCANCODES && takenKeys.test(scancode);
}

bool PointerInUse() {
  return OfferedEditingSeam() != nullptr;
}

void NoteEditorFrameDrawn() {
  if (CEditingSeam* seam = OfferedEditingSeam()) seam->FrameDrawn();
}

std::string EditorWindowTitle(const char* levelsFile, bool unsaved, const char* baseTitle) {
  std::string title = unsaved ? "*" : "";
  // A file name is outside input: no control character reaches the title.
  for (const char* c = levelsFile; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    // Bytes below 0x20 and DEL become '?', while bytes from 0x80 up pass unchanged, so UTF-8 names
    // keep their letters. For example, "a\tb.dat" with unsaved changes gives "*a?b.dat - "
    // followed by baseTitle.
    title += byte < 0x20 || byte == 0x7F ? '?' : *c;
  }
  return title + " - " + baseTitle;
}

const uint16_t* PrepareEditorFrame(const uint16_t* frame, SDL_Window* window,
                                   const char* baseTitle) {
  CEditingSeam* seam = OfferedEditingSeam();
  if (seam == nullptr) return frame;
  const std::string title = EditorWindowTitle(LevelsFile(), seam->HasUnsavedChanges(), baseTitle);
  // With a null window, shownTitle is left unchanged, so the title is set once a window is given.
  if (title != shownTitle && window != nullptr) {
    SDL_SetWindowTitle(window, title.c_str());
    shownTitle = title;
  }
  // `frame` must hold at least kScreenPixels pixels; the seam draws only on the copy, so the
  // game's frame stays as drawn.
  std::memcpy(overlay, frame, sizeof overlay);
  seam->DrawOverlay(overlay);
  return overlay;
}

void CatchEndSignals() {
  struct sigaction action {};
  // sa_flags is zero, so SA_RESTART is not set and a blocking call interrupted by the signal fails
  // with EINTR.
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A starter that blocked them must not keep the editor from ending.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

void EndIfSignalled() {
  // The signal is read once, so both messages and the re-raise use the same number.
  const int number = endSignal;
  if (number == 0) return;
  const char* name = ThisProgram().name;
  CEditingSeam* seam = OfferedEditingSeam();
  if (seam != nullptr && seam->HasUnsavedChanges()) {
    std::string error;
    const std::string kept = WriteRecoveryFile(LevelsFile(), seam->UnsavedFile(), &error);
    if (!kept.empty()) {
      std::fprintf(stderr, "%s: ended by %s; unsaved maps kept in %s, %s left as it was\n", name,
                   SignalName(number), kept.c_str(), LevelsFile());
    } else {
      std::fprintf(stderr, "%s: ended by %s; the unsaved maps could not be kept: %s\n", name,
                   SignalName(number), error.c_str());
    }
  }
  // ShutDown runs first, because the default action of the signal ends the process without
  // returning.
  ShutDown();
  // Ended by the signal, as the one who sent it expects.
  std::signal(number, SIG_DFL);
  std::raise(number);
  // Reached only if raising the signal did not end the process; 128 + number is the shell's status
  // for death by a signal, e.g. 130 for SIGINT (2).
  _exit(128 + number);
}

}  // namespace desktop
