// The effects of the built-in sound table by what they are played for, and
// the priorities of sound requests. Ids 0..3 are the music tracks.
#pragma once

enum SoundId : int {
  kSoundShot = 4,
  kSoundMenu = 5,  // a menu opened or an item chosen
  kSoundEggLaid = 6,
  kSoundShotGone = 7,  // a shot destroyed
  kSoundMonsterDeath = 8,
  kSoundDiskTaken = 9,
  kSoundStrike = 10,  // a monster strikes what it touches
  kSoundPlayerDeath = 11,
  kSoundZombieStrike = 12,
  kSoundMaterialise = 13,
  kSoundCharge = 14,  // the berzerker starts a charge
  // 15 is not played.
  kSoundRocket = 16,
  kSoundExplosion = 17,
  kSoundLevelComplete = 18,
  kSoundGlance = 19,  // a shot glances off an l-bug's shell
  kSoundGrenadeThrow = 20,
  kSoundExtraLife = 21,
};

// One sound, two uses.
constexpr SoundId kSoundLaser = kSoundMenu;            // the eye's laser
constexpr SoundId kSoundMenuMove = kSoundShotGone;     // the menu's highlight moved
constexpr SoundId kSoundCaption = kSoundMonsterDeath;  // a new line of the title's captions

// Interface sounds take voices from the world's, the world's from small events.
enum SoundPriority : int {
  kPrioritySmall = 0,  // shots destroyed, materialisation
  kPriorityWorld = 1,
  kPriorityInterface = 2,
};
