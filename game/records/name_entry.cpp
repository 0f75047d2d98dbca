/*
 * Keeps three letters and a cursor for a new high score, turns the stick into presses with
 * auto-repeat, and draws the rank, the letters and a pulsing cursor on each frame. Start must come
 * before Run. It resets the letters to AAA and marks every button as held, so input left over from
 * the game acts only after it is let go. Run returns true once, on the confirming press.
 */
#include "game/records/name_entry.h"

#include <cstdio>

#include "game/audio/sound_manager.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// A held direction steps once at once, then once every kRepeatEvery frames
// after kRepeatAfter.
constexpr int32_t kRepeatAfter = 20;
constexpr int32_t kRepeatEvery = 5;
constexpr uint16_t kHintColour = 0xC618;

// Every rank above 3 takes TH.
const char* Ordinal(int rank) {
  switch (rank) {
    case 1:
      return "ST";
    case 2:
      return "ND";
    case 3:
      return "RD";
    default:
      return "TH";
  }
}

}  // namespace

void CNameEntry::Start() {
  letters[0] = letters[1] = letters[2] = 'A';
  letters[3] = '\0';
  cursor = 0;
  started = true;
  // Buttons down when the entry appears were pressed for the game: they act
  // only once let go and pressed again.
  confirmHeld = true;
  upFrames = downFrames = leftFrames = rightFrames = -1;
  pulse = 31;
  pulseStep = -1;
}

// Example: from a fresh press the step fires on frames 1, 25, 30, 35 and so on. Letting go resets
// the count to 0, and a count of -1, set by Start, blocks the direction until its first release.
bool CNameEntry::Repeats(bool held, int32_t* heldFrames) {
  if (!held) {
    *heldFrames = 0;
    return false;
  }
  if (*heldFrames < 0) return false;  // down since before the entry
  ++*heldFrames;
  return *heldFrames == 1 ||
         (*heldFrames > kRepeatAfter && (*heldFrames - kRepeatAfter) % kRepeatEvery == 0);
}

bool CNameEntry::Run(int rank, uint16_t* buffer) {
  const CInput* input = CInput::Instance();
  CSoundManager* sound = CSoundManager::Instance();
  const bool confirm = input->buttonA || input->start;
  // On the confirming frame Run returns before reading directions or drawing.
  if (confirmHeld) {
    confirmHeld = confirm;
  } else if (confirm) {
    sound->Play(5, 256, 256, 2);
    started = false;
    confirmHeld = true;
    return true;
  }
  char& letter = letters[cursor];
  if (Repeats(input->up != 0, &upFrames)) {
    letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
    sound->Play(7, 256, 256, 2);
  }
  if (Repeats(input->down != 0, &downFrames)) {
    letter = letter == 'A' ? 'Z' : static_cast<char>(letter - 1);
    sound->Play(7, 256, 256, 2);
  }
  if (Repeats(input->left != 0, &leftFrames) && cursor > 0) {
    --cursor;
    sound->Play(7, 256, 256, 2);
  }
  if (Repeats(input->right != 0, &rightFrames) && cursor < 2) {
    ++cursor;
    sound->Play(7, 256, 256, 2);
  }

  const int32_t s = pulse + pulseStep;
  // As unsigned, s - 1 exceeds 29 only when s is 0 or 31. The pulse therefore runs from 31 down to
  // 0 and back up, a cycle of 62 frames.
  if (static_cast<uint32_t>(s - 1) > 29) pulseStep = -pulseStep;
  pulse = s;
  const uint32_t b = static_cast<uint32_t>(pulse);
  // The pulse is copied into three bit fields, at bits 11, 6 and 0.
  const uint16_t highlight = static_cast<uint16_t>((b << 11) | (b << 6) | b);

  char title[32];
  std::snprintf(title, sizeof title, "NEW HIGH SCORE: %d%s", rank, Ordinal(rank));
  DrawTextCentred(title, 160, 88, kWhite, buffer, 256);
  for (int i = 0; i < 3; ++i) {
    const char one[2] = {letters[i], '\0'};
    // Letters sit at x 136, 160 and 184, centred on 160.
    const int x = 136 + 24 * i;
    DrawTextCentredBold(one, x, 108, i == cursor ? highlight : kWhite, buffer, 768);
    if (i == cursor) DrawLine(x - 8, 122, x + 8, 122, highlight, buffer);
  }
  DrawTextCentred("UP, DOWN: LETTER  A: DONE", 160, 132, kHintColour, buffer, 256);
  return false;
}
