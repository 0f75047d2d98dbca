/*
 * Keeps requests and notes in plain process-wide variables with no locking. Requests collect as
 * bits in one mask until TakeUserRequests returns and clears it. Each note is a flag (and, for the
 * volume, a value) that its Take function reads and clears.
 */
#include "platform/user_requests.h"

namespace {

uint32_t posted = 0;
bool volumeNoted = false;
int notedVolume = 0;
bool settingsNoted = false;
bool stillMenuNoted = false;

// A note is seen by one taker.
bool Take(bool& noted) {
  const bool was = noted;
  noted = false;
  return was;
}

}  // namespace

void PostUserRequest(UserRequest request) {
  // Posting one request twice before a take leaves a single bit.
  posted |= request;
}

uint32_t TakeUserRequests() {
  const uint32_t requests = posted;
  posted = 0;
  return requests;
}

void NoteSoundVolume(int volume) {
  notedVolume = volume;
  volumeNoted = true;
}

bool TakeSoundVolumeNote(int* volume) {
  if (!Take(volumeNoted)) return false;
  *volume = notedVolume;
  return true;
}

void NoteSettingsShown() {
  settingsNoted = true;
}

bool TakeSettingsShownNote() {
  return Take(settingsNoted);
}

void NoteStillMenuShown() {
  stillMenuNoted = true;
}

bool TakeStillMenuNote() {
  return Take(stillMenuNoted);
}
