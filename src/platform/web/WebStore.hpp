// The browser's persistent save folder: an IndexedDB-backed folder mounted before the game starts
// and written back to IndexedDB after every save, so a reload or a closed tab keeps the progress.
#pragma once

#include <string>

namespace engine {

class Storage;

/// The folder itself is mounted and loaded from IndexedDB by the page's start-up script
/// (web/pre.js, at "/save": `Storage::DefaultFolder` in the browser) before `main` runs, so every
/// value read at start sees the stored progress. This class connects the engine's storage to it.
class WebStore {
 public:
  /// True when the page mounted and loaded the persistent folder; false when the browser refused
  /// IndexedDB (private mode on some phones): the folder then lives only as long as the page.
  static bool Persistent();

  /// Makes `storage` use the folder and copy it to IndexedDB after every successful write.
  /// `storage` must outlive the page's use of it (the engine lives as long as the page).
  static void Attach(Storage& storage);

  /// Starts a write-back of the folder to IndexedDB now. Write-backs never overlap: one asked for
  /// while another runs starts when that one ends.
  static void Sync();

  /// Write-backs started or waiting (the browser tests wait for 0 before reloading).
  static int pending();
};

}  // namespace engine
