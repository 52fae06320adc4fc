// The keys of the preferences store and of the save file that the game uses directly.
#pragma once

/// Save-file and preference keys, exactly as stored.
struct ProgressKeys {
  /// Save file, bool, default true: haptic feedback on.
  static constexpr const char* Haptic = "Haptic";
  /// Save file, bool, default true: sound on.
  static constexpr const char* Sound = "Sound";
  /// Preferences, int, default 0: non-zero once the tutorial is done.
  static constexpr const char* Tut = "Tut";
  /// Preferences, int, default 0: non-zero once the unlock page has been shown.
  static constexpr const char* StarsUnlock = "StarsUnlock";
  /// Preferences, int, written only: the coins value after a payment or a reward coin.
  static constexpr const char* Coins = "Coins";
  /// Preferences, int, written only: the level number (1-based) when a win panel opens.
  static constexpr const char* C_LevelNo = "C_LevelNo";
  /// Prefix of a listed value's save-file key ("Data" + the value's name).
  static constexpr const char* DataPrefix = "Data";
};
