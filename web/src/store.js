// The local game services keep their files under $XDG_DATA_HOME/dustup. In the page that
// folder lives in the browser's IndexedDB: it is read in before main runs, and every file the
// game puts there (each write ends with a rename over the old file) is written back.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var root = '/save';
  var folder = root + '/dustup';
  ENV['XDG_DATA_HOME'] = root;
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
