#include "level_ui/CoinBurst.hpp"

#include <utility>

#include "content/SharedInt.hpp"
#include "feedback/HapticController.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"

PC_INSPECT(CoinBurst, MoneyAmount, Arrived, ContinueAt, Continued)

namespace {

void Pay(engine::Engine& e, SharedInt* coins, int amount) {
  if (!coins || amount <= 0) return;
  coins->SetValue(coins->Value() + amount);
  engine::Prefs::Of(e).SetInt("Coins", coins->Value());
}

}  // namespace

void CoinBurst::CoinArrived() {
  Arrived += 1;
  if (HapticController::instance) HapticController::instance->HapticL();
  Pay(engine(), Coins, 1);
  if (Arrived == ContinueAt) Continue();
}

void CoinBurst::Continue() {
  if (Continued) return;
  Continued = true;
  engine::Log::Of(engine()).Error("Coin Transfer Complete");
  // The continuation may end the scene; keep it alive until it returns.
  std::function<void()> next = callback;
  if (next) next();
}

void CoinBurst::OnDestroy() {
  // Coins still flying (or not yet out) when the scene ends are paid rather than lost.
  int unpaid = MoneyAmount - Arrived;
  Arrived = MoneyAmount;
  Pay(engine(), Coins, unpaid);
}
