// The game keeps the player's files under $XDG_DATA_HOME/dustup (scores, achievements,
// progress) and $XDG_CONFIG_HOME/dustup (their settings). In the page both live in one folder
// kept in the browser's IndexedDB: read in before main runs, and written back after every file
// the game puts there (each of its writes ends with a rename over the old file). Among them,
// when the page signs in to a services server (Module.services, its URL), the account and its
// secret (services-accounts.json beside the scores).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/save';
  ENV['XDG_DATA_HOME'] = folder + '/data';
  ENV['XDG_CONFIG_HOME'] = folder + '/config';
  if (Module['services']) ENV['DUSTUP_SERVICES'] = Module['services'];
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('saved-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('dustup: the saved scores could not be read: ' + err);
    removeRunDependency('saved-data');
  });

  var writing = false, again = false;
  function persist() {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('dustup: the scores could not be saved: ' + err);
      if (Module['onSaved']) Module['onSaved'](err);
      if (again) { again = false; persist(); }
    });
  }
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (to.indexOf(folder + '/') === 0) persist();
  };
});
