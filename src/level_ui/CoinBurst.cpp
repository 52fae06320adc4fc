#include "level_ui/CoinBurst.hpp"

#include <utility>

#include "content/SaveManager.hpp"
#include "content/SharedInt.hpp"
#include "feedback/HapticController.hpp"
#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/Log.hpp"
#include "platform/Prefs.hpp"

PC_INSPECT(CoinBurst, MoneyAmount, Arrived, ContinueAt, Continued)

void CoinBurst::Pay(int amount) {
  if (!Coins || amount <= 0) return;
  if (fromCredit) {
    if (!SaveManager::Instance || SaveManager::Instance->PayCredit(Coins, amount) == 0) return;
  } else {
    Coins->SetValue(Coins->Value() + amount);
  }
  engine::Prefs::Of(engine()).SetInt("Coins", Coins->Value());
}

void CoinBurst::CoinArrived() {
  Arrived += 1;
  if (HapticController::instance) HapticController::instance->HapticL();
  Pay(1);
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
  Pay(unpaid);
}
