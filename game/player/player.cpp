/*
 * Runs the player's ship. Each Update counts down its timers, steers from the input switches
 * through Steer, CanMove and StepInDirection, checks collisions and refiles the ship in the object
 * manager's grid when its pixel changes, then fires plain shots. Passage into the next cell is
 * tested only when the ship's pixel position sits on a cell boundary, and AlignToOpening turns a
 * blocked ship toward a free row or column. Ships for players 1 and 2 sit in a two-slot registry
 * filled on demand by GetPlayer and emptied by ForgetPlayers. The locator draws two rotating,
 * pulsing arrows from a table that BuildLocatorTable fills.
 */
#include "game/player/player.h"

#include <cmath>

#include "game/audio/sound_ids.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_table.h"
#include "game/player/bullets.h"
#include "game/player/spar.h"
#include "game/shell/game_state.h"
#include "game/world/kinds.h"
#include "game/world/level_manager.h"
#include "game/world/object_manager.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {

// Sixty rotation steps of six degrees each; the seven corners form a closed outline.
constexpr int kLocatorRotations = 60;
constexpr int kLocatorPoints = 7;
// The arrow, tip nearest the ship's centre, in pixels.
constexpr int kArrowShape[kLocatorPoints][2] = {{0, 8},   {8, 20},  {4, 20}, {4, 28},
                                                {-4, 28}, {-4, 20}, {-8, 20}};
// Respawn and teleport restore these burst colours.
constexpr uint16_t kRespawnColours[4] = {0xFBE7, 0xF800, 0x7BFF, 0xFFE0};

CPlayer* playerSlots[2] = {nullptr, nullptr};
// Counts Update calls of every ship together; the locator turns only on even counts.
uint32_t updateCount = 0;
LocatorPoint locatorTable[kLocatorRotations][kLocatorPoints];
// Shared by all ships and both arrows; each arrow drawn moves it by 4, bouncing between 128 and
// 256.
int32_t locatorScale = 128;
int32_t locatorStep = 4;

constexpr int kNone = -1;
constexpr int kLeft = 0;
constexpr int kUp = 1;
constexpr int kRight = 2;
constexpr int kDown = 3;

// Tests for a cell boundary at pixel level: 64 and 70 are pixel 8 (true), 72 is pixel 9 (false).
inline bool PixelAligned(int32_t coordinate) {
  return ((coordinate >> 3) & 7) == 0;
}

}  // namespace

// Respawn(true) sets the full starting state after Reset loads the images; no registry slot is
// taken here.
CPlayer::CPlayer() {
  kind = kKindPlayer;
  maxSpeed = 5;
  minReload = 14;
  score = 0;
  scoreValue = 5000;
  lives = 3;
  deathSound = kSoundPlayerDeath;
  playerNumber = 1;
  Reset();
  Respawn(true);
}

CPlayer::~CPlayer() {
  // The object manager's full clear destroys a player still in its list; the
  // registry must not hand that one out again.
  for (CPlayer*& slot : playerSlots) {
    if (slot == this) slot = nullptr;
  }
}

void CPlayer::Reset() {
  CGraphics* graphics = CGraphics::Instance();
  for (int facing = 0; facing < 4; ++facing) images[facing][0] = graphics->GetImage(46 + facing);
}

void CPlayer::Respawn(bool full) {
  for (int i = 0; i < 4; ++i) burstColours[i] = kRespawnColours[i];
  x = 64;
  y = 64;
  dir = kRight;
  // Never shortens a longer invulnerability already running.
  if (invulnerableTimer < 360) invulnerableTimer = 360;
  locatorTimer = 360;
  // A partial respawn keeps more than 3 hit points; the full one below sets exactly 3.
  if (hp < 3) hp = 3;
  prevX = x;
  prevY = y;
  cooldown = 0;
  disks = 0;
  locatorAngle = 0;
  if (full) {
    dead = 0;
    reload = 20;
    hp = 3;
    speed = 3;
  }
  pendingPlacement = 1;
}

void CPlayer::Update() {
  CObjectManager* objects = CObjectManager::Instance();
  ++updateCount;
  // The locator runs even while materialising or frozen, both of which return below.
  if (locatorTimer > 0) {
    --locatorTimer;
    if (CGameState::Instance()->frameCount % 3 == 0 && updateCount % 2 == 0) {
      locatorAngle = (locatorAngle + 1) % kLocatorRotations;
    }
  }
  if (materialiseTimer != 0) {
    if (StillMaterialising()) return;
    for (uint16_t& colour : burstColours) colour = 0xF800;
  }
  // Cooldown and hiding count down through a freeze; invulnerability does not.
  if (cooldown != 0) --cooldown;
  if (hiddenTimer != 0) --hiddenTimer;
  if (freezeTimer != 0) {
    --freezeTimer;
    return;
  }
  if (invulnerableTimer != 0) --invulnerableTimer;

  const CInput* input = CInput::Instance();
  prevX = x;
  prevY = y;
  Steer(input->up, input->down, input->left, input->right, input->upLeft, input->upRight,
        input->downLeft, input->downRight);

  // At speed 3 a step is 3/8 pixel, so most ticks leave the pixel unchanged and skip the collision
  // check and refiling.
  if ((x >> 3) != (prevX >> 3) || (y >> 3) != (prevY >> 3)) {
    if (CheckCollision() != nullptr) {
      // The facing chosen while steering stays.
      x = prevX;
      y = prevY;
    } else if (!dead && NeedsRefile()) {
      objects->FileInGrid(this, prevX, prevY, true);
      objects->FileInGrid(this, x, y, false);
    }
  }

  if (input->buttonA && cooldown == 0) {
    int32_t shotX = x;
    int32_t shotY = y;
    PositionAhead(dir, &shotX, &shotY);
    CBaseBullet* shot = new CBaseBullet(shotX, shotY, dir, 14);
    // A shot into a wall still costs the reload time.
    cooldown = reload;
    CSoundManager::Instance()->Play(kSoundShot, 128, 128, kPriorityWorld);
    // A shot born over a wall comes back already dead and is deleted, never added.
    if (!shot->dead) {
      shot->owner = static_cast<uint32_t>(playerNumber);
      shot->Reset();
      objects->Add(shot);
    } else {
      delete shot;
    }
  }
  if (input->buttonX && locatorTimer < 240) locatorTimer = 240;
}

void CPlayer::Steer(bool up, bool down, bool left, bool right, bool upLeft, bool upRight,
                    bool downLeft, bool downRight) {
  // Primary is the direction tried first, secondary the fallback tried when the primary is
  // blocked.
  int primary = kNone;
  int secondary = kNone;
  bool applyUpLeft = upLeft;

  // Two straight switches at once make a diagonal; up with left is settled
  // here already, by the facing.
  if (up && right) {
    upRight = true;
  } else if (right && down) {
    downRight = true;
  } else if (down && left) {
    downLeft = true;
  } else if (up && left) {
    // Up with left: facing up, try left first and keep up as fallback; otherwise up first.
    if (dir == static_cast<uint32_t>(kUp)) {
      primary = kLeft;
      secondary = kUp;
    } else {
      primary = kUp;
      secondary = kLeft;
    }
    applyUpLeft = false;
  } else {
    // Later switches win: up with down gives down, left with right gives right.
    if (up) primary = kUp;
    if (down) primary = kDown;
    if (left) primary = kLeft;
    if (right) primary = kRight;
  }

  // A diagonal keeps the direction already chosen and otherwise prefers a
  // turn away from the facing.
  auto diagonal = [&](int vertical, int horizontal, int defaultPrimary, int defaultSecondary) {
    if (primary == vertical) {
      secondary = horizontal;
    } else if (primary == horizontal) {
      secondary = vertical;
    } else if (dir == static_cast<uint32_t>(vertical)) {
      primary = horizontal;
      secondary = vertical;
    } else if (dir == static_cast<uint32_t>(horizontal)) {
      primary = vertical;
      secondary = horizontal;
    } else {
      primary = defaultPrimary;
      secondary = defaultSecondary;
    }
  };
  // E.g. up-right while facing up with no primary yet gives primary right, secondary up; facing
  // down it takes the default, right then up.
  if (applyUpLeft) diagonal(kUp, kLeft, kUp, kLeft);
  if (upRight) diagonal(kUp, kRight, kRight, kUp);
  if (downLeft) diagonal(kDown, kLeft, kLeft, kDown);
  if (downRight) diagonal(kDown, kRight, kDown, kRight);

  if (primary == kNone) {
    // No momentum: without the stick the ship stands.
  } else if (CanMove(primary)) {
    StepInDirection(primary);
  } else if (secondary != kNone && CanMove(secondary)) {
    StepInDirection(secondary);
  } else if (static_cast<uint32_t>(primary) == (dir + 2) % 4 &&
             (secondary == kNone || secondary == primary)) {
    AlignToOpening();
  } else if (CanMove(static_cast<int>(dir))) {
    StepInDirection(static_cast<int>(dir));
  } else {
    AlignToOpening();
  }
  WrapOrClamp();
}

// E.g. x = 128 (pixel 16, on a boundary) and y = 96 (pixel 12, off one): moving right checks cells
// (3, 1) and (3, 2).
bool CPlayer::CanMove(int direction) const {
  if (direction < 0 || direction > 3) return false;
  const CLevelManager* level = CLevelManager::Instance();
  const int cx = x >> 6;
  const int cy = y >> 6;
  if (direction == kLeft || direction == kRight) {
    if (!PixelAligned(x)) return true;
    const int column = direction == kLeft ? cx - 1 : cx + 1;
    if (PixelAligned(y)) return level->IsFree(column, cy);
    return level->IsFree(column, cy) && level->IsFree(column, cy + 1);
  }
  if (!PixelAligned(y)) return true;
  const int row = direction == kUp ? cy - 1 : cy + 1;
  if (PixelAligned(x)) return level->IsFree(cx, row);
  return level->IsFree(cx, row) && level->IsFree(cx + 1, row);
}

// Speed is in eighths of a pixel; at speed 3 the pixel advances at most one per step, so the ship
// always stops on a cell's pixel 0 where CanMove tests the boundary.
void CPlayer::StepInDirection(int direction) {
  dir = static_cast<uint32_t>(direction);
  switch (direction) {
    case kLeft:
      x -= speed;
      break;
    case kRight:
      x += speed;
      break;
    case kUp:
      y -= speed;
      break;
    case kDown:
      y += speed;
      break;
    default:
      break;
  }
}

// Facing right with y off a boundary, a free (cx + 1, cy) turns the ship up, else a free (cx + 1,
// cy + 1) turns it down; the next step slides it into line with the opening.
void CPlayer::AlignToOpening() {
  const CLevelManager* level = CLevelManager::Instance();
  const int cx = x >> 6;
  const int cy = y >> 6;
  if ((dir == kLeft || dir == kRight) && !PixelAligned(y)) {
    const int column = dir == kLeft ? cx - 1 : cx + 1;
    if (level->IsFree(column, cy)) {
      dir = kUp;
    } else if (level->IsFree(column, cy + 1)) {
      dir = kDown;
    }
  } else if ((dir == kUp || dir == kDown) && !PixelAligned(x)) {
    const int row = dir == kUp ? cy - 1 : cy + 1;
    if (level->IsFree(cx, row)) {
      dir = kLeft;
    } else if (level->IsFree(cx + 1, row)) {
      dir = kRight;
    }
  }
}

void CPlayer::OnCollide(CGameObject* other) {
  // Disks are collected even while invulnerable; shots are not taken then.
  if (other->kind == kKindDisk) CollectDisk(this, other);
  if (invulnerableTimer != 0) return;
  if (other->kind == kKindTeleBolt) {
    // Teleported, the ship reappears as a new one does: its colours and the
    // locator arrows.
    for (int i = 0; i < 4; ++i) burstColours[i] = kRespawnColours[i];
    locatorTimer = 360;
  }
  TakeShot(this, other);
}

void CPlayer::AddScore(int32_t points) {
  const int32_t before = score;
  // Wrapping addition: a score is never near the limit, but no overflow may
  // become undefined behaviour either.
  const int32_t after =
      static_cast<int32_t>(static_cast<uint32_t>(before) + static_cast<uint32_t>(points));
  score = after;
  CLevelManager* level = CLevelManager::Instance();
  // A multiple of 20000 was crossed when the remainder shrinks: 19500 plus 1000 is 20500, and 500
  // < 19500. Lives stop at 9, and the level manager's flag allows one such life until it is
  // cleared.
  if (after % 20000 < before % 20000 && lives <= 8 && !level->extraLifeGiven) {
    ++lives;
    level->extraLifeGiven = 1;
    extraLifeFlash = kExtraLifeFlashFrames;
    CSoundManager::Instance()->Play(kSoundExtraLife, 256, 256, kPriorityInterface);
  }
}

// The player's own death is the one sound that must never be lost in a
// crowd: it always gets a voice.
void CPlayer::PlayDeathSound() {
  CSoundManager::Instance()->PlayPlayerDeath();
}

void CPlayer::HideLocator() {
  locatorTimer = 0;
}

void CPlayer::DrawLocator() {
  if (locatorTimer == 0) return;
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  // The second arrow is 30 steps, half a turn, from the first.
  const int rotations[2] = {locatorAngle, (locatorAngle + 30) % kLocatorRotations};
  const int centreX = (x >> 3) + 4;
  const int centreY = (y >> 3) + 4;
  for (int rotation : rotations) {
    locatorScale += locatorStep;
    if (locatorScale < 129 || locatorScale > 255) locatorStep = -locatorStep;
    uint16_t colour = 0xFFFF;
    // In the last 31 ticks each colour field takes the timer's value, so the arrows darken as it
    // runs out.
    if (locatorTimer <= 31) {
      const uint32_t t = static_cast<uint32_t>(locatorTimer);
      colour = static_cast<uint16_t>(t | t << 6 | t << 11);
    }
    const LocatorPoint* row = LocatorTableRow(rotation);
    if (row == nullptr) continue;
    for (int i = 0; i < kLocatorPoints; ++i) {
      const LocatorPoint& a = row[i];
      const LocatorPoint& b = row[(i + 1) % kLocatorPoints];
      // Table points are in 1/256 pixel: at scale 256 the tip's 2048 units times 256, shifted
      // right 16, give 8 pixels; scale 128 draws half size.
      DrawSmoothLine(centreX + ((a.x * locatorScale) >> 16), centreY + ((a.y * locatorScale) >> 16),
                     centreX + ((b.x * locatorScale) >> 16), centreY + ((b.y * locatorScale) >> 16),
                     colour, buffer);
    }
  }
}

bool CompletesLevel(const CPlayer& player) {
  return player.disks >= 5 && !player.dead;
}

CPlayer* GetPlayer(int number) {
  // Number 0 or a negative wraps to a huge unsigned slot and is refused.
  const uint32_t slot = static_cast<uint32_t>(number) - 1u;
  if (slot >= 2) return nullptr;
  if (playerSlots[slot] == nullptr) playerSlots[slot] = new CPlayer();
  return playerSlots[slot];
}

CPlayer* FindPlayer(int number) {
  const uint32_t slot = static_cast<uint32_t>(number) - 1u;
  if (slot >= 2) return nullptr;
  return playerSlots[slot];
}

void ForgetPlayers() {
  // Players still in the object list were destroyed by the clear before this
  // (their destructor emptied the slot); what is left is held here alone.
  for (CPlayer*& slot : playerSlots) {
    // The slot is cleared before delete, so the destructor's loop finds nothing to clear.
    CPlayer* player = slot;
    slot = nullptr;
    delete player;
  }
}

void BuildLocatorTable() {
  for (int i = 0; i < kLocatorRotations; ++i) {
    // The longest corner, (-4, 28), is about 7240 units from the centre, within int16_t.
    const double angle = i * 3.14159 / 30;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int j = 0; j < kLocatorPoints; ++j) {
      const double px = kArrowShape[j][0] * 256.0;
      const double py = kArrowShape[j][1] * 256.0;
      locatorTable[i][j].x = static_cast<int16_t>(static_cast<int32_t>(px * c - py * s));
      locatorTable[i][j].y = static_cast<int16_t>(static_cast<int32_t>(py * c + px * s));
    }
  }
}

const LocatorPoint* LocatorTableRow(int rotation) {
  if (rotation < 0 || rotation >= kLocatorRotations) return nullptr;
  return locatorTable[rotation];
}
