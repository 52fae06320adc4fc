// Runs before the game's main: mounts the persistent save folder (IndexedDB) and loads it, so
// that the first value the game reads is the stored one. Also keeps the write-back state that
// the game's storage drives after every save (see src/platform/web/WebStore.cpp).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/save';
  var store = {
    persistent: false,
    running: false,
    again: false,
    // Write-backs never overlap: one asked for during another starts when that one ends.
    sync: function () {
      if (!store.persistent) return;
      if (store.running) {
        store.again = true;
        return;
      }
      store.running = true;
      FS.syncfs(false, function (err) {
        store.running = false;
        if (err) console.error('placecards: saving to IndexedDB failed', err);
        if (store.again) {
          store.again = false;
          store.sync();
        }
      });
    },
  };
  Module.pcStore = store;
  FS.mkdir(folder);
  if (typeof indexedDB === 'undefined') {
    console.warn('placecards: no IndexedDB here; progress lasts until the page is closed');
    return;
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    console.warn('placecards: the save folder cannot be mounted', e);
    return;
  }
  addRunDependency('pc-save-folder');
  FS.syncfs(true, function (err) {
    if (err) console.warn('placecards: the saved progress cannot be read', err);
    else store.persistent = true;
    removeRunDependency('pc-save-folder');
  });
  // A last write-back when the page goes away (the game also writes back after every save).
  window.addEventListener('pagehide', function () { store.sync(); });
});
