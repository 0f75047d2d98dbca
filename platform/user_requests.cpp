#include "platform/user_requests.h"

namespace {

uint32_t posted = 0;
bool volumeNoted = false;
int notedVolume = 0;
bool settingsNoted = false;
bool stillMenuNoted = false;

}  // namespace

void PostUserRequest(UserRequest request) {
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
  if (!volumeNoted) return false;
  volumeNoted = false;
  *volume = notedVolume;
  return true;
}

void NoteSettingsShown() {
  settingsNoted = true;
}

bool TakeSettingsShownNote() {
  const bool noted = settingsNoted;
  settingsNoted = false;
  return noted;
}

void NoteStillMenuShown() {
  stillMenuNoted = true;
}

bool TakeStillMenuNote() {
  const bool noted = stillMenuNoted;
  stillMenuNoted = false;
  return noted;
}
