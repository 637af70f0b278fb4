// The browser host's side in JavaScript, inside the module: the writable folder in the browser's
// storage, the calls the page makes into the game, and what the game asks of the page.

// The writable folder (/save) is an IndexedDB copy: read in before main() runs, written back
// after every settings write and whenever the page is hidden. Storage that fails (a private
// window, a full quota) costs the saved settings, never the game: it is a warning.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (error) {
    console.warn('plumora: no browser storage, settings last until the page closes:', error);
    Module.plumoraStorage = 'none';
    return;
  }
  addRunDependency('plumora-save');
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('plumora: the saved settings could not be read:', error);
      Module.plumoraStorage = 'failed';
    } else {
      Module.plumoraStorage = 'ready';
    }
    removeRunDependency('plumora-save');
  });
});

// One write-back at a time; a request while one runs makes one more run after it.
var plumoraPersisting = false;
var plumoraPersistAgain = false;
Module.plumoraPersists = 0;  // write-backs finished (tests wait on it)
Module.plumoraPersist = function () {
  if (Module.plumoraStorage !== 'ready') return;
  if (plumoraPersisting) {
    plumoraPersistAgain = true;
    return;
  }
  plumoraPersisting = true;
  FS.syncfs(false, function (error) {
    if (error) console.warn('plumora: the settings could not be saved:', error);
    plumoraPersisting = false;
    Module.plumoraPersists++;
    if (plumoraPersistAgain) {
      plumoraPersistAgain = false;
      Module.plumoraPersist();
    }
  });
};
addEventListener('pagehide', function () { Module.plumoraPersist(); });

// The same JSON as the headless host's dump (docs/headless.md), for tests and QA; null while
// the code is still being compiled (its functions are not there yet).
Module.plumoraDump = function () {
  return Module.calledRun ? JSON.parse(UTF8ToString(_plumora_dump())) : null;
};
// The host's own state: fingers down, background, whether the background package is in; null
// while the code is still being compiled.
Module.plumoraHost = function () {
  return Module.calledRun ? JSON.parse(UTF8ToString(_plumora_host_state())) : null;
};
// A file of the game's file system, as its bytes (tests compare the packages' pictures).
Module.plumoraFile = function (path) { return FS.readFile(path); };
// fromHistory: the browser's back button, which leaves the page at the title, and before the
// game runs.
Module.plumoraBack = function (fromHistory) {
  if (Module.calledRun) _plumora_back(fromHistory ? 1 : 0);
  else if (fromHistory && Module.plumoraLeave) Module.plumoraLeave();
};

// The shared picture, offered to the player once a grown-up has passed the page's check
// (plumoraAskGrownUp in index.html): the page's share sheet where the browser can share files,
// else a download. Either way, and when the check is cancelled, the game hears back.
Module.plumoraOfferSharedPicture = function (path, name) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (error) {
    console.warn('plumora: nothing to share at ' + path);
    return;
  }
  var done = function () { _plumora_share_done(); };
  var share = function () { plumoraShareFile(new File([bytes], name, {type: 'image/png'}), done); };
  Module.plumoraAskGrownUp(share, done);
};

function plumoraShareFile(file, done) {
  if (navigator.canShare && navigator.canShare({files: [file]})) {
    navigator.share({files: [file], title: 'Plumora'}).then(done, function (error) {
      console.warn('plumora: the share sheet closed:', error && error.name);
      done();
    });
    return;
  }
  var link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = file.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  done();
}
