/*
 * Moves a scenery object along a smooth curve through its waypoints, 25 s a lap without end; the
 * waypoints are read once, in `Start`, and empty ones are skipped.
 */
#include "level/DummyCharacters.hpp"

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Transform.hpp"
#include "platform/Tweens.hpp"

PC_INSPECT(DummyCharacters, posList)

void DummyCharacters::Start() {
  posList.clear();
  for (auto& p : PathPoints)
    if (p) posList.push_back(p->position());
  if (posList.empty()) return;
  engine::Tweens::Of(engine())
      .Path(transform(), posList, 25.0f, engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
      .SetLookAt(0.05f)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}
