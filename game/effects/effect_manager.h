// Owns every live effect; advances and draws them once per displayed frame.
#pragma once

#include <vector>

class CEffect;

class CEffectManager {
 public:
  static CEffectManager* Instance();

  void Add(CEffect* effect);
  // Advances (unless paused) and draws every effect; a finished effect is
  // drawn in the frame it finishes and then destroyed.
  void UpdateAndDraw();
  void Clear();

  const std::vector<CEffect*>& Effects() const { return effects; }

 private:
  CEffectManager();

  std::vector<CEffect*> effects;
};
