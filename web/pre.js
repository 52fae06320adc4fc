// Runs before the game's main: mounts the persistent save folder (IndexedDB) and loads it, so
// that the first value the game reads is the stored one. Also keeps the write-back state that
// the game's storage drives after every save (see src/platform/web/WebStore.cpp).

// The save folder's database is opened while the game's program still downloads, instead of
// after it has arrived: on a first visit the browser creates it, which holds the start-up for
// tens of milliseconds. The file system's library (defined further down this script, hence the
// turn) keeps it open for the reads and writes below; a failure here is met again, and reported,
// by the first of them.
var pcSaveFolder = '/save';
var pcSaveDatabase = typeof indexedDB === 'undefined' ? Promise.resolve() :
    Promise.resolve().then(function () {
      return new Promise(function (opened) {
        try {
          IDBFS.getDB(pcSaveFolder, function () { opened(); });
        } catch (e) {
          opened();
        }
      });
    });
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = pcSaveFolder;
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
  pcSaveDatabase.then(function () {
    FS.syncfs(true, function (err) {
      if (err) console.warn('placecards: the saved progress cannot be read', err);
      else store.persistent = true;
      removeRunDependency('pc-save-folder');
    });
  });
  // A last write-back when the page goes away (the game also writes back after every save).
  window.addEventListener('pagehide', function () { store.sync(); });
});
