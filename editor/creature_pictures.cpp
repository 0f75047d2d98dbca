#include "editor/creature_pictures.h"

namespace {

constexpr int kPictures[kEditorCreatureKinds] = {34, 50, 5,  42, 97, 57, 21, 17,
                                                 85, 61, 73, 93, 81, 9,  13, 101};
constexpr int kDummyId = 22;
constexpr int kDummyPicture = 56;

}  // namespace

int CreaturePicture(int id) {
  if (id >= 0 && id < kEditorCreatureKinds) return kPictures[id];
  if (id == kDummyId) return kDummyPicture;
  return kUnknownCreaturePicture;
}
