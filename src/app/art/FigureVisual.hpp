// Builds a character's 3D figure from its appearance, out of mesh primitives.
#pragma once

#include "app/art/Appearance.hpp"
#include "platform/Engine.hpp"

/// Names of the figure's parts, children of the returned root, for animation clips and tests:
/// "Hips" (pelvis, parent of everything else), "Torso", "Head", "Hair", "Hat", "ArmL", "ArmR",
/// "LegL", "LegR", "Accessory". Arms and legs pivot at the shoulder and the hip.
///
/// Builds the figure under `parent` (null: the scene root) and returns its root object, named
/// "Figure". The figure stands on its local origin, about 1.1 world units tall, facing local +Z
/// (the engine's forward, the way the seat it sits on faces) with +Y up. Every part is a
/// `MeshRenderer`; nothing else is attached (no collider, no animator), so the caller decides how
/// it behaves.
engine::SceneObject* BuildFigureVisual(engine::Engine& engine, engine::Transform* parent,
                                       const Appearance& look);

/// The same figure seated: legs bent forward at the hip so that it sits on a seat whose top is at
/// the figure's origin. Used for the settle clip's last pose and for scenery guests.
void PoseFigureSeated(engine::SceneObject* figure);
