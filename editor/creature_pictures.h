// The creature kinds a map can spawn, as the editor shows them.
#pragma once

// Shown in a slot whose id came from outside the editor and has no picture.
constexpr int kUnknownCreaturePicture = -1;

// The image that stands for a creature id: its row's editor picture in the
// creature-kind table. Kinds the picker does not offer (the tutorial's dummy)
// still have one; any other id gets kUnknownCreaturePicture, so a filled slot
// never looks empty.
int CreaturePicture(int id);
