/*
 * Takes the pending storage notice at start, shows it in the banner, and hides the banner again
 * from a coroutine.
 */
#include "home/SaveNotice.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Storage.hpp"
#include "platform/ui/Text.hpp"

void SaveNotice::Start() {
  const std::string notice = engine::Storage::Of(engine()).TakeNotice();
  if (Banner) Banner->SetActive(!notice.empty());
  if (notice.empty()) return;
  if (Label) Label->text = notice;
  StartCoroutine(HideLater());
}

engine::Task SaveNotice::HideLater() {
  co_await engine::Wait(showFor);
  // Checked again because the banner may have gone during the wait.
  if (Banner) Banner->SetActive(false);
}
