/*
 * Thin C++ wrappers over the page's Module.zvPage object: each EM_JS body forwards its arguments
 * and returns the JavaScript result, while PageNowMs reads Emscripten's clock directly.
 */
#include "platform/backends/web/web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zv_page_show, (const uint16_t* picture, const uint16_t* frame, uint32_t number), {
  Module.zvPage.showFrame(Module, picture, frame, number);
});
EM_JS(int, zv_page_read_input, (uint8_t* lines, int16_t* pads, int maxPads), {
  return Module.zvPage.readInput(Module, lines, pads, maxPads);
});
EM_JS(int, zv_page_take_requests, (), { return Module.zvPage.takeRequests(); });
EM_JS(double, zv_page_seed, (), { return Module.zvPage.seed(); });
EM_JS(int, zv_page_wants_edited_levels, (), { return Module.zvPage.editedLevels ? 1 : 0; });
// Writes the path only when its UTF-8 bytes plus the closing zero fit in size; otherwise it
// returns 0, which PageReplayFile turns into an empty string, the same as no replay.
EM_JS(int, zv_page_replay_file, (char* buffer, int size), {
  const path = Module.zvPage.replayPath || "";
  if (lengthBytesUTF8(path) >= size) return 0;
  stringToUTF8(path, buffer, size);
  return 1;
});
EM_JS(void, zv_page_program_ended, (int status), { Module.zvPage.programEnded(status); });
EM_JS(int, zv_page_open_sound, (), { return Module.zvPage.openSound() ? 1 : 0; });
EM_JS(int, zv_page_queue_sound, (const void* data, int bytes, int limit), {
  return Module.zvPage.queueSound(Module, data, bytes, limit);
});
EM_JS(void, zv_page_close_sound, (), { Module.zvPage.closeSound(); });
// clang-format on

namespace web {

void PageShow(const uint16_t* picture, const uint16_t* frame, uint32_t number) {
  zv_page_show(picture, frame, number);
}
int PageReadInput(uint8_t* lines, int16_t* pads, int maxPads) {
  return zv_page_read_input(lines, pads, maxPads);
}
int PageTakeRequests() {
  return zv_page_take_requests();
}
double PageNowMs() {
  return emscripten_get_now();
}
// The page's seed arrives as a double and is narrowed to 32 bits.
uint32_t PageSeed() {
  return static_cast<uint32_t>(zv_page_seed());
}
bool PageWantsEditedLevels() {
  return zv_page_wants_edited_levels() != 0;
}
std::string PageReplayFile() {
  // The page names files in folders of its own, with short names.
  char path[1024];
  // With the 1024-byte buffer, a path of up to 1023 bytes comes through.
  return zv_page_replay_file(path, sizeof path) != 0 ? std::string(path) : std::string();
}
void PageProgramEnded(int status) {
  zv_page_program_ended(status);
}
bool PageOpenSound() {
  return zv_page_open_sound() != 0;
}
// Returns the page's own answer unchanged; limit bounds what the page may hold queued.
int PageQueueSound(const void* data, int bytes, int limit) {
  return zv_page_queue_sound(data, bytes, limit);
}
void PageCloseSound() {
  zv_page_close_sound();
}

}  // namespace web
