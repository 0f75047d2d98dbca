// A short-lived picture that is not a world object: no collisions, no grid.
#pragma once

#include <cstdint>

class CEffect {
 public:
  CEffect() = default;
  CEffect(const CEffect&) = delete;
  CEffect& operator=(const CEffect&) = delete;
  virtual ~CEffect() = default;

  virtual void Update() = 0;
  virtual void Draw(uint16_t* buffer) = 0;

  uint8_t done = 0;
  int32_t delay = 0;
};
