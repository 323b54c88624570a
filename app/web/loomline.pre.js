// The page's side of the browser shape, run before the game's runtime starts (Emscripten --pre-js):
//  - the save folder /save on IndexedDB, loaded before main() and copied back on request (after each
//    commit that wrote something, and when the tab is hidden or closed), one copy at a time;
//  - one tab owns the saves: a Web Lock held for the tab's life; a second tab waits and says so;
//  - audio contexts start suspended and are resumed by the first touch, click or key;
//  - the download of the wasm with progress for the loading bar, and the game's arguments from the
//    address's query (?bot&levels=3).
// The page (index.html) supplies Module.loomSay, Module.loomFirstFrame and Module.setStatus.
(function () {
  var saveLockName = "loomline-save";
  var mounted = false, saving = false, again = false;
  // requested: copies asked for; covered: the last request the last finished copy included.
  var saves = { requested: 0, covered: 0, done: 0, failed: 0 };
  Module["loomSaves"] = saves;

  Module["loomSaveSync"] = function () {
    if (!mounted) return;
    saves.requested++;
    if (saving) { again = true; return; }
    saving = true;
    var upTo = saves.requested;  // every request so far is in this copy
    FS.syncfs(false, function (err) {
      saving = false;
      if (!err) saves.covered = upTo;
      if (err) { saves.failed++; console.error("Saving to IndexedDB failed: " + err); }
      else saves.done++;
      if (again) { again = false; saves.requested--; Module["loomSaveSync"](); }
    });
  };

  function mountSaves(done) {
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    FS.syncfs(true, function (err) {
      if (err) console.warn("Could not read the saves from IndexedDB (" + err + "); starting from defaults");
      mounted = true;
      done();
    });
  }

  // Holds the lock for as long as the tab lives; it is released by the browser when the tab closes,
  // reloads or its process is killed.
  function takeSaveLock(granted) {
    if (!navigator.locks) { granted(); return; }
    var waiting = setTimeout(function () {
      if (Module["loomSay"]) Module["loomSay"]("waiting", "The game is open in another tab. Close it to play here.");
    }, 1500);
    navigator.locks.request(saveLockName, { mode: "exclusive" }, function () {
      clearTimeout(waiting);
      if (Module["loomSay"]) Module["loomSay"]("ready", "");
      granted();
      return new Promise(function () {});
    });
  }

  Module["preRun"] = (Module["preRun"] || []).concat([function () {
    addRunDependency("loomline-saves");
    takeSaveLock(function () { mountSaves(function () { removeRunDependency("loomline-saves"); }); });
  }]);

  function flush() { if (Module["loomSaveSync"]) Module["loomSaveSync"](); }
  document.addEventListener("visibilitychange", function () { if (document.hidden) flush(); });
  window.addEventListener("pagehide", flush);

  // Every audio context the runtime makes (OpenAL's among them) is kept, so that the first gesture can
  // start it: browsers refuse sound before one.
  var contexts = [];
  Module["loomAudioContexts"] = contexts;
  ["AudioContext", "webkitAudioContext"].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var ctx = new Original(options);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  var unlocked = false;
  function unlockAudio() {
    unlocked = true;
    contexts.forEach(function (ctx) { if (ctx.state !== "running" && ctx.resume) ctx.resume(); });
    ["touchend", "mousedown", "keydown", "pointerup"].forEach(function (e) {
      window.removeEventListener(e, unlockAudio, true);
    });
  }
  Module["loomAudioUnlocked"] = function () { return unlocked; };
  ["touchend", "mousedown", "keydown", "pointerup"].forEach(function (e) {
    window.addEventListener(e, unlockAudio, true);
  });

  // The game's arguments, from a fixed set of query keys only.
  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.has("bot")) args.push("--bot");
  ["levels", "skill", "bot-seed", "frames"].forEach(function (key) {
    if (query.has(key)) args.push("--" + key, query.get(key));
  });
  Module["arguments"] = (Module["arguments"] || []).concat(args);

  // The wasm, fetched with progress for the loading bar.
  Module["instantiateWasm"] = function (imports, receive) {
    var report = Module["loomProgress"] || function () {};
    fetch(Module["locateFile"] ? Module["locateFile"]("loomline.wasm", "") : "loomline.wasm")
      .then(function (response) {
        if (!response.ok) throw new Error("loomline.wasm: HTTP " + response.status);
        var total = Number(response.headers.get("Content-Length")) || 0;
        var reader = response.body.getReader(), chunks = [], loaded = 0;
        function pump() {
          return reader.read().then(function (step) {
            if (step.done) return;
            chunks.push(step.value);
            loaded += step.value.length;
            report("wasm", loaded, total);
            return pump();
          });
        }
        return pump().then(function () {
          var bytes = new Uint8Array(loaded), at = 0;
          chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
          return WebAssembly.instantiate(bytes, imports);
        });
      })
      .then(function (result) { receive(result.instance, result.module); })
      .catch(function (err) {
        console.error("Loading the game failed: " + err);
        if (Module["loomSay"]) Module["loomSay"]("fatal", "The game could not be loaded: " + err);
      });
    return {};
  };
})();
