/*
 * Holds the one offered seam; a later offer replaces it, and null withdraws it.
 */
#include "platform/editing_seam.h"

namespace {

CEditingSeam* offered = nullptr;

}  // namespace

void OfferEditingSeam(CEditingSeam* seam) {
  offered = seam;
}

CEditingSeam* OfferedEditingSeam() {
  return offered;
}
