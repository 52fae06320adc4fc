#include "platform/web/WebStore.hpp"

#include <emscripten/emscripten.h>

#include "platform/Storage.hpp"

namespace engine {

namespace {

// The write-back state lives on the page (Module.pcStore), beside the mount that web/pre.js made,
// so the page's unload handler can start a last write-back without calling into the game.
// clang-format off
EM_JS(int, pc_store_persistent, (), {
  return Module.pcStore && Module.pcStore.persistent ? 1 : 0;
});

EM_JS(void, pc_store_sync, (), {
  var s = Module.pcStore;
  if (!s || !s.persistent) return;
  s.sync();
});

EM_JS(int, pc_store_pending, (), {
  var s = Module.pcStore;
  return s ? (s.running ? 1 : 0) + (s.again ? 1 : 0) : 0;
});
// clang-format on

}  // namespace

bool WebStore::Persistent() {
  return pc_store_persistent() != 0;
}

void WebStore::Attach(Storage& storage) {
  storage.SetFolder(Storage::DefaultFolder());
  storage.SetAfterWrite([](const std::string&) { Sync(); });
}

void WebStore::Sync() {
  pc_store_sync();
}

int WebStore::pending() {
  return pc_store_pending();
}

}  // namespace engine
