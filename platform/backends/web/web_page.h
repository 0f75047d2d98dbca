// What the back end asks of the page's script (page/zentravok.js), which
// owns the canvas, the keys, pads and touch, the sound and the storage.
#pragma once

#include <cstdint>
#include <string>

namespace web {

// Shows the 320 x 240 RGB565 `picture` (the game's `frame` with the back
// end's overlays) at the browser's next refresh, through zv_frame_rgba;
// `number` counts the frames shown, for the page's checks. Both stay valid
// until the next call.
void PageShow(const uint16_t* picture, const uint16_t* frame, uint32_t number);
// Fills `lines` (one byte per input line) with the keys and touch buttons
// held or pressed since the last call, and `pads` with up to `maxPads` pads
// (buttons, x, y); returns the number of pads.
int PageReadInput(uint8_t* lines, int16_t* pads, int maxPads);
// The page's requests since the last call: bit 0 back (Escape), bit 1 pause
// (the page was hidden or lost the focus).
int PageTakeRequests();
// Milliseconds on the page's clock.
double PageNowMs();
// The seconds the program's one SeedRand() sees.
uint32_t PageSeed();
// True when the game is to play the editor's levels rather than the shipped.
bool PageWantsEditedLevels();
// The recorded game the page asks the game to show (a file in the page's
// file system, picked from the computer or the high-score table), or an
// empty string to play as usual.
std::string PageReplayFile();
// The program ended (QUIT): the page says so and offers to start again.
void PageProgramEnded(int status);
// Never returns: what an ended program does in a page (web_hardware.cpp).
[[noreturn]] void ParkProgram();

// The sound queue: 22050 Hz stereo, signed 16-bit.
bool PageOpenSound();
int PageQueueSound(const void* data, int bytes, int limit);
void PageCloseSound();

}  // namespace web
