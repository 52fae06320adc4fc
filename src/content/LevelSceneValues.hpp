// Values authored on the level scenes rather than in the catalogue's own record.
#pragma once

/// From catalogue.json's "levelScene".
struct LevelSceneValues {
  /// The level controller's play-on price (coins).
  int PlayOnValue = 0;
  /// The drag camera's zoom speed (degrees of field of view per unit of zoom input).
  float zoomSpeed = 0;
};
