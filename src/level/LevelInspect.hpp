// How level play's content records read in the automation's answers.
#pragma once

#include <nlohmann/json.hpp>

#include "content/NpcInfo.hpp"

/// A character as its name (null: null).
inline nlohmann::json ToInspectJson(const NpcInfo* npc) {
  return npc ? nlohmann::json(npc->Name) : nlohmann::json();
}
