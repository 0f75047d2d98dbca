// The title screen doubles as a playable tutorial: captions slide in above a
// small walled corridor while a script puts a dummy, disks and a real monster
// into it; after the last caption come the credits. START opens the title
// menu, which starts a game, resumes the tutorial, changes the settings or
// quits.
#include "game/shell/title_screen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_system.h"
#include "game/player/player.h"
#include "game/player/spar.h"
#include "game/records/score_board.h"
#include "game/records/score_keeper.h"
#include "game/shell/game_state.h"
#include "game/shell/menu.h"
#include "game/shell/user_request_answers.h"
#include "game/world/game_object.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "game/world/random.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/hardware.h"
#include "platform/input.h"

namespace {

constexpr int kTitlePicture = 4;
constexpr int kTitleMusic = 1;
constexpr uint16_t kCaptionColour = 0xFFF4;
constexpr uint16_t kVersionColour = 0x528A;
constexpr char kVersion[] = "V1.21";
// The caption's row, and the row just above it where the outgoing caption's letter bursts begin.
constexpr int kCaptionRow = 141;
constexpr int kCaptionBurstRow = 138;

// One caption per script step; caption 9 is the credits step's own, which it keeps.
constexpr int kScriptSteps = 10;
constexpr int kCreditsStep = 9;

// Caption 0 is the empty text shown before the first step.
constexpr const char* kCaptions[kScriptSteps] = {
    "",
    "USE JOYSTICK TO MOVE PLAYER",
    "PRESS \"A\" BUTTON TO FIRE",
    "SHOOT ANYTHING THAT MOVES",
    "PICK UP DISKS FOR HEALTH AND POWERUPS",
    "PICK UP 5 DISKS TO GO TO NEXT LEVEL",
    "EXTRA LIFE PER 20,000 POINTS",
    "ONLY ONE EXTRA LIFE PER LEVEL",
    "PRESS \"START\" DURING GAME FOR OPTIONS",
    "CREDITS:",
};

// frame is the game state's frame count at which the step runs; keepsCaption leaves the current
// caption in place.
struct ScriptStep {
  uint32_t frame;
  bool keepsCaption;
};

// The frames must rise from step to step: Frame only ever compares the count with the next step's
// frame, so a step whose frame had already passed would hold back every later one. Steps 0 to 8
// each move to the next caption, so captions 1 to 9 appear in turn.
constexpr ScriptStep kScript[kScriptSteps] = {
    {1, false},    {500, false},  {1000, false}, {1500, false}, {2000, false},
    {2500, false}, {3000, false}, {3500, false}, {4000, false}, {4200, true},
};

struct CreditsLine {
  const char* text;
  uint16_t colour;
};

// Who made what: the team's roles. The font has letters, digits and . " : , only; a line
// keeps to 42 letters of 6 pixels, inside the tutorial corridor's walls.
constexpr CreditsLine kCredits[6] = {
    {"LEAD: DESIGN, REVIEW AND EVERY MERGE", 0xFFFF},
    {"CODE: GAME, EDITOR, SCORES, SAVED FILES", 0x7FEF},
    {"PORTS: HANDHELD, DESKTOP AND WEB", 0x7FFF},
    {"ART AND LEVELS: SPRITES, TITLE, 32 MAPS", 0x7BDF},
    {"SOUND: EVERY EFFECT AND FOUR TUNES", 0xA51F},
    {"TESTS: REPLAYS, PLAYTESTS, FUZZ, SOAK", 0xFBEF},
};

// Puts the brightness into each of the three colour fields of a 16-bit pixel, at shifts 11, 6 and
// 0; it expects 0 to 31, the range the prompt's pulse keeps.
uint16_t Grey(int32_t brightness) {
  const uint32_t b = static_cast<uint32_t>(brightness);
  return static_cast<uint16_t>((b << 11) | (b << 6) | b);
}

int Length(const char* text) {
  return static_cast<int>(std::strlen(text));
}

// Sets the previous position equal to the new one before handing the object to the object manager.
void Place(CGameObject* object, int32_t x, int32_t y) {
  object->x = x;
  object->y = y;
  object->prevX = x;
  object->prevY = y;
  CObjectManager::Instance()->Add(object);
}

// A creature kind the game cannot create is left out; the draws that chose
// it have been made all the same.
void PlaceCreature(int id, int32_t x, int32_t y) {
  CGameObject* creature = CLevelManager::Instance()->CreateCreature(id);
  if (creature != nullptr) Place(creature, x, y);
}

void PlaceDisk(int32_t diskKind, int32_t x, int32_t y) {
  CBaseSpar* disk = new CBaseSpar();
  disk->diskKind = diskKind;
  disk->Reset();
  Place(disk, x, y);
}

// Step 0 brings on the player, steps 2 to 6 add tutorial pieces and the credits step kills every
// object; steps 1, 7 and 8 only change the caption.
void RunStepAction(int step) {
  switch (step) {
    case 0: {
      // Player 1 is reset and respawned, then moved to the corridor's start with both positions
      // set and its invulnerability timer cleared.
      CPlayer* player = GetPlayer(1);
      player->Reset();
      player->Respawn(true);
      player->x = 192;
      player->y = 1472;
      player->prevX = 192;
      player->prevY = 1472;
      player->invulnerableTimer = 0;
      CObjectManager::Instance()->Add(player);
      break;
    }
    case 2:
      PlaceCreature(kKindDummy, 2112, 1472);
      break;
    case 3:
      PlaceDisk(0, 640, 1408);
      break;
    case 4:
      PlaceDisk(0, 1920, 1600);
      PlaceCreature(kKindDummy, 2304, 1344);
      PlaceCreature(kKindDummy, 2304, 1600);
      break;
    case 5:
      PlaceDisk(1, 1792, 1600);
      PlaceCreature(kKindDummy, 2304, 1600);
      break;
    case 6: {
      // Values 7, 8 and 9 of r pick the other three kinds; every other value keeps the grenadeer.
      const int r = Rand() % 10;
      int id = 11;  // grenadeer
      if (r == 7) {
        id = 8;  // rocketeer
      } else if (r == 8) {
        id = 14;  // joust
      } else if (r == 9) {
        id = 13;  // eye
      }
      PlaceCreature(id, 2304, 1536);
      break;
    }
    case kCreditsStep:
      CObjectManager::Instance()->KillAll(false);
      break;
    default:
      break;
  }
}

// Holds one title screen's progress: Run calls SetUp once, then Frame until done is set by QUIT,
// NEW GAME or the window's close request.
class CTitleScreen {
 public:
  bool Run();

 private:
  void SetUp();
  void Frame();
  void NextCaption();
  void DrawCredits();
  void TitleMenu();

  // Singleton pointers taken when the screen is constructed.
  CGameState* state = CGameState::Instance();
  CGraphics* graphics = CGraphics::Instance();
  CInput* input = CInput::Instance();
  CSoundManager* sound = CSoundManager::Instance();
  CObjectManager* objects = CObjectManager::Instance();
  CLevelManager* levels = CLevelManager::Instance();

  // scriptStep is the next step to run; lastStepDone is the last one run, and the credits show
  // once it reaches the credits step.
  int scriptStep = 0;
  int lastStepDone = -1;
  int captionIndex = 0;
  // captionX slides from beyond the right edge toward captionTarget.
  int captionX = 0;
  int captionTarget = 0;
  int32_t promptBrightness = 10;
  int32_t promptStep = 1;
  // Set by a START press while unpaused; its release opens the title menu.
  bool startLatch = false;
  // Whether the title menu was shown in the last frame.
  bool menuWasShown = false;
  bool done = false;
  bool quit = false;
};

// Returns quit; before that it clears tutorial mode, the frame count, all objects, game over and
// the players, so the game proper begins with nothing left from the tutorial.
bool CTitleScreen::Run() {
  SetUp();
  while (!done) Frame();
  sound->Play(kSoundMenu, 256, 256, kPriorityInterface);
  state->tutorialMode = 0;
  state->frameCount = 0;
  objects->Clear(true);
  // The tutorial's single-life player may have died.
  state->gameOver = 0;
  ForgetPlayers();
  return quit;
}

// The tutorial player gets a single life; picture, version and walls are drawn and presented once
// before the first frame, then the title music fades in.
void CTitleScreen::SetUp() {
  state->tutorialMode = 1;
  GetPlayer(1)->lives = 1;
  graphics->DrawImageByIndex(0, 0, kTitlePicture);
  DrawText(kVersion, 290, 232, kVersionColour, graphics->GetBackBuffer(), 256);
  // The map must be built before DrawWalls reads its tiles, here and in every unpaused frame.
  levels->BuildTutorialMap();
  graphics->DrawWalls(levels->currentMap->tiles);
  graphics->Present(false);
  sound->PlayMusicFadeIn(kTitleMusic);
}

void CTitleScreen::Frame() {
  // Pulses between 0 and 31: from 30 going up, s is 31, which lies outside 1..30, so the step
  // turns to -1 and the next value is 30; from 1 going down, s is 0 and the step turns to +1.
  const int32_t s = promptBrightness + promptStep;
  if (static_cast<uint32_t>(s - 1) > 29) promptStep = -promptStep;
  promptBrightness = s;

  const bool paused = state->paused != 0;
  // Paused frames are not counted, so the script and the caption's slide wait while the menu is
  // open.
  if (!paused) ++state->frameCount;
  graphics->DrawImageByIndex(0, 0, kTitlePicture);
  sound->Update();

  // Each step runs on the one frame whose count equals its frame; while paused the count stays
  // put, but scriptStep has already moved on, so no step runs twice.
  if (scriptStep < kScriptSteps && state->frameCount == kScript[scriptStep].frame) {
    if (!kScript[scriptStep].keepsCaption) NextCaption();
    RunStepAction(scriptStep);
    lastStepDone = scriptStep;
    ++scriptStep;
  }

  uint16_t* buffer = graphics->GetBackBuffer();
  if (!paused) {
    DrawTextCentred(kCaptions[captionIndex], captionX, kCaptionRow, kCaptionColour, buffer, 256);
    // A caption beyond the edge is drawn squeezed onto the edge columns.
    DrawLine(0, 0, 0, 239, 0, buffer);
    DrawLine(319, 0, 319, 239, 0, buffer);
    // One pixel per unpaused frame: a 20-letter caption starts at x 400 and reaches 160 after 240
    // frames.
    if (captionTarget < captionX) --captionX;
  }
  DrawText(kVersion, 290, 232, kVersionColour, buffer, 256);
  if (!paused) {
    graphics->DrawWalls(levels->currentMap->tiles);
    // The world is updated twice for each drawn frame.
    objects->UpdateAll();
    objects->UpdateAll();
    objects->DrawAll();
  } else {
    GetPlayer(1)->HideLocator();
  }
  if (lastStepDone == kCreditsStep && !paused) {
    // After the captions' round the credits take turns with the high scores.
    const CScoreTable& scores = CScoreKeeper::Instance()->Table();
    // Frames since the credits step began decide whether the scores or the credits show.
    if (ScoreBoardShown(scores, state->frameCount - kScript[kCreditsStep].frame)) {
      DrawScoreBoard(scores, buffer);
    } else {
      DrawCredits();
    }
  }
  if (!paused) {
    DrawTextCentredBold("PRESS \"START\"", 160, 224, Grey(promptBrightness), buffer, 512);
    CEffectManager::Instance()->UpdateAndDraw();
  }
  GetPlayer(1)->DrawLocator();

  // Input is polled after the world's updates, so they see the previous frame's poll while the
  // latch and menu below see this one.
  input->Poll();
  // The desktop window's close button leaves as QUIT does.
  if (TakeCloseRequest()) {
    state->paused = 0;
    quit = true;
    done = true;
  }
  if (done) {
    // Nothing more is opened or chosen once the screen is ending.
  } else if (!state->paused && input->start && !startLatch) {
    startLatch = true;
  } else if (!state->paused && !input->start && startLatch) {
    state->paused = 1;
    sound->Play(kSoundMenu, 256, 256, kPriorityInterface);
    startLatch = false;
  }
  if (!done) AnswerRequestsOnTitle(*input, startLatch, state->paused);
  const bool menuShown = state->paused && !done;
  // Open runs on the first frame the menu is shown, so buttons already down at that moment stay
  // ignored.
  if (menuShown && !menuWasShown) CMenu::Instance()->Open();
  menuWasShown = menuShown;
  if (menuShown) TitleMenu();
  graphics->Present(true);

  // Volume keys are read after Present; both can act in the same frame.
  if (input->volumeDown) sound->SoundVolumeDown();
  if (input->volumeUp) sound->SoundVolumeUp();
}

// Sprays one burst at each letter of the outgoing caption, then starts the next caption off the
// right edge; with 6-pixel letters centred on 160, a 10-letter caption's bursts sit at x 100 to
// 154.
void CTitleScreen::NextCaption() {
  const char* old = kCaptions[captionIndex];
  const int x0 = 160 - 3 * Length(old);
  // No sound when leaving the empty caption 0 at step 0.
  if (captionIndex != 0) sound->Play(kSoundCaption, 64, 64, kPriorityInterface);
  static const uint16_t kDissolve[4] = {kCaptionColour, kCaptionColour, kCaptionColour,
                                        kCaptionColour};
  for (int i = 0; old[i] != '\0'; ++i)
    SpawnBurst(x0 + 6 * i, kCaptionBurstRow, 0, false, kDissolve);
  captionIndex += 1;
  // A centred caption reaches 3 pixels per letter either side, so at 4 per letter its left edge
  // starts at 320 plus its length, beyond the screen.
  captionX = 320 + 4 * Length(kCaptions[captionIndex]);
  captionTarget = 160;
}

// Six credit lines, 8 pixels apart from row 163.
void CTitleScreen::DrawCredits() {
  uint16_t* buffer = graphics->GetBackBuffer();
  for (int i = 0; i < 6; ++i) {
    DrawTextCentred(kCredits[i].text, 160, 163 + 8 * i, kCredits[i].colour, buffer, 256);
  }
}

// The panel is drawn before Run so the menu's text lands on top of it. For NEW GAME, chosen index
// 2, shown as LEVEL 3, leaves level 1.
void CTitleScreen::TitleMenu() {
  DrawPanel(160, 170, 240, 80, kPanelEdge, kPanelFill, graphics->GetBackBuffer());
  switch (CMenu::Instance()->Run(CMenu::kTitle)) {
    case CMenu::kTitleResume:
      state->paused = 0;
      break;
    case CMenu::kTitleQuit:
      state->paused = 0;
      quit = true;
      done = true;
      break;
    case CMenu::kTitleNewGame:
      state->paused = 0;
      levels->level = CMenu::Instance()->chosenLevel - 1;
      done = true;
      break;
    default:
      break;
  }
}

}  // namespace

// A fresh screen on each call, so the script, caption and latch start over.
bool RunTitleScreen() {
  CTitleScreen screen;
  return screen.Run();
}
