// The browser's side of platform/prefs/browser_preference_backend.cpp: the preference folder
// lives in IndexedDB through IDBFS. It is read back before main runs; every flush copies it to
// IndexedDB, and a flush asked for while one runs starts right after it, so at most the write in
// flight is lost when the tab closes.
mergeInto(LibraryManager.library, {
  $BroadsidePrefs__deps: ['$FS', '$IDBFS'],
  $BroadsidePrefs__postset: 'addOnPreRun(function () { BroadsidePrefs.mount(); });',
  $BroadsidePrefs: {
    folder: '/prefs',
    persistent: false,
    syncing: false,
    again: false,
    mount: function () {
      FS.mkdir(BroadsidePrefs.folder);
      FS.mount(IDBFS, {}, BroadsidePrefs.folder);
      addRunDependency('broadside-prefs');
      FS.syncfs(true, function (error) {
        if (error) {
          err('preferences: IndexedDB could not be read: ' + error);
        } else {
          BroadsidePrefs.persistent = true;
        }
        removeRunDependency('broadside-prefs');
      });
    },
    flush: function () {
      if (!BroadsidePrefs.persistent) return;
      if (BroadsidePrefs.syncing) {
        BroadsidePrefs.again = true;
        return;
      }
      BroadsidePrefs.syncing = true;
      FS.syncfs(false, function (error) {
        BroadsidePrefs.syncing = false;
        if (error) err('preferences: IndexedDB could not be written: ' + error);
        if (BroadsidePrefs.again) {
          BroadsidePrefs.again = false;
          BroadsidePrefs.flush();
        } else if (Module['onPreferencesStored']) {
          Module['onPreferencesStored']();
        }
      });
    },
  },

  bs_prefs_persistent__deps: ['$BroadsidePrefs'],
  bs_prefs_persistent: function () {
    return BroadsidePrefs.persistent ? 1 : 0;
  },

  bs_prefs_flush__deps: ['$BroadsidePrefs'],
  bs_prefs_flush: function () {
    BroadsidePrefs.flush();
  },
});
