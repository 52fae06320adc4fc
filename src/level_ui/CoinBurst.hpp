// One reward burst of the win panel: counts its coins as they arrive, pays each, and moves the
// player on once enough have arrived.
#pragma once

#include <functional>

#include "platform/Component.hpp"

class SharedInt;

/// Created by `Uicontoller::CashExplode` on its own object under the win panel, so it ends with
/// the scene. Coins of the burst call `CoinArrived`. When the scene ends (the continuation's next
/// level, say) before every coin has arrived, the coins still to come are paid at once: the
/// player gets the whole reward the panel announced. A won level's reward was saved at the win
/// as credit (`SaveManager::Credit`); a burst made while that credit stands pays out of it, so
/// the coins value on the screen rises coin by coin while the save file already holds the sum.
class CoinBurst : public engine::Component {
 public:
  /// The coins value paid into; shared values outlive every scene. Null pays nothing.
  SharedInt* Coins = nullptr;
  /// Coins of the burst, arrived or not.
  int MoneyAmount = 0;
  /// Coins arrived (and paid) so far.
  int Arrived = 0;
  /// The arrival that runs the continuation: the fifth, or the last of a smaller reward.
  int ContinueAt = 5;
  /// The continuation has run (it runs at most once).
  bool Continued = false;
  /// The continuation.
  std::function<void()> callback;
  /// Pays out of the save manager's credit for `Coins` (never more than that credit), rather
  /// than adding new coins.
  bool fromCredit = false;

  /// One coin arrived: light haptic, one coin paid and stored under "Coins", and the
  /// continuation when it is the `ContinueAt`-th.
  void CoinArrived();
  /// Runs the continuation now, unless it has run ("Coin Transfer Complete" is logged first).
  void Continue();
  /// Pays the coins that have not arrived.
  void OnDestroy() override;

 private:
  void Pay(int amount);
};
