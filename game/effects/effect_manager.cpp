/*
 * Owns the live effects as raw pointers: each frame UpdateAndDraw advances and draws them in
 * insertion order, deletes those that are done and compacts the rest in place; Clear deletes them
 * all.
 */
#include "game/effects/effect_manager.h"

#include "game/effects/effect.h"
#include "game/shell/game_state.h"
#include "platform/graphics.h"

CEffectManager* CEffectManager::Instance() {
  static CEffectManager* instance = new CEffectManager();
  return instance;
}

CEffectManager::CEffectManager() {
  effects.reserve(256);
}

void CEffectManager::Add(CEffect* effect) {
  effects.push_back(effect);
}

void CEffectManager::UpdateAndDraw() {
  const CGameState* state = CGameState::Instance();
  uint16_t* buffer = CGraphics::Instance()->GetBackBuffer();
  size_t kept = 0;
  // Indexing: an effect added while this pass runs is still visited by it.
  for (size_t i = 0; i < effects.size(); ++i) {
    CEffect* effect = effects[i];
    if (!effect->done) {
      if (!state->paused) effect->Update();
      effect->Draw(buffer);
    }
    // Checked again after Update, so an effect finishing now is drawn once before deletion;
    // survivors move down to index kept and keep their order.
    if (effect->done) {
      delete effect;
    } else {
      effects[kept++] = effect;
    }
  }
  effects.resize(kept);
}

void CEffectManager::Clear() {
  for (CEffect* effect : effects) delete effect;
  effects.clear();
}
