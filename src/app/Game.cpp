#include "app/Game.hpp"

bool RegisterGame(engine::Engine& engine, const CommandLine&) {
  // Until the home screen exists, an empty scene stands in for it.
  engine.RegisterScene(0, "Home", [](engine::Engine& e) { e.CreateObject("Main Camera"); });
  return true;
}
