// Builds the seats the characters are placed on: chair, stool, bench, armchair, cushion.
#pragma once

#include <string>

#include "platform/Engine.hpp"

/// Builds the seat model `model` (chair, stool, bench, armchair, cushion; anything else draws a
/// chair) under `parent` (null: the scene root) and returns its root, named after the model.
/// The seat stands on its local origin, its sitting surface about 0.45 world units up (where a
/// level's `HoldPos` usually points). A seat faces its local +Z, the engine's forward: that is the
/// way a seated figure looks, and its back (if any) stands on the -Z side, behind the figure.
/// `color` is the main colour; legs and trims are derived from it.
engine::SceneObject* BuildSeatModel(engine::Engine& engine, engine::Transform* parent,
                                    const std::string& model, engine::Color color);

/// Height of the sitting surface of `model` above its origin, in world units.
float SeatHeight(const std::string& model);
