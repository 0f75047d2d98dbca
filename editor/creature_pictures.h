// The creature kinds a map can spawn, as the editor shows them.
#pragma once

constexpr int kEditorCreatureKinds = 16;  // ids 0..15 are offered in the picker
// Shown in a slot whose id came from outside the editor and has no picture.
constexpr int kUnknownCreaturePicture = -1;

// The image that stands for a creature id: the first image of its class.
// Id 22 (the tutorial's dummy) is known to the game but not offered; any
// other id gets kUnknownCreaturePicture, so a filled slot never looks empty.
int CreaturePicture(int id);
