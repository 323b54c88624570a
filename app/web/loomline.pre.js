// The page's side of the browser shape, run before the game's runtime starts (Emscripten --pre-js):
//  - the save folder /save on IndexedDB, loaded before main() and copied back on request (after each
//    commit that wrote something, and when the tab is hidden or closed), one copy at a time;
//  - a journal of the progress keys in localStorage, written synchronously with the commit that changed
//    them and dropped once a finished copy holds that commit, so a tab killed before its copy ends
//    still keeps the level it won;
//  - one tab owns the saves: a Web Lock held for the tab's life; a second tab waits and says so;
//  - when the browser refuses storage (site data blocked, no IndexedDB, IndexedDB failing, quota full)
//    the game runs all the same with saving off, and one line on the page says so;
//  - audio contexts start suspended and are resumed by the first gesture the browser counts;
//  - the analytics settings of whoever serves the game: settings/Analytics.json beside the page, when
//    there is one, takes the place of the shipped file (the game checks it as it checks its own). Only
//    the page's own origin can name a collector: never the address's query, which any link could set;
//  - the wasm compiled while it downloads, with progress for the loading bar, and the game's arguments
//    from the address's query (?bot&levels=3);
//  - the music, left out of the data file, fetched once the first frame is on screen and handed to
//    the game, which plays silently until it lands.
// The page (index.html) supplies Module.loomSay, Module.loomFirstFrame and Module.setStatus.
(function () {
  var saveLockName = "loomline-save";
  var journalKey = "loomline-journal";
  var cannotSave = "Progress cannot be saved in this browser";
  var mounted = false, saving = false, again = false;
  // requested: copies asked for; covered: the last request the last finished copy included.
  // off: why saving is off for this tab ("" while it works); failing: the last copy failed.
  var saves = { requested: 0, covered: 0, done: 0, failed: 0, off: "", failing: false };
  Module["loomSaves"] = saves;

  function say(kind, text) { if (Module["loomSay"]) Module["loomSay"](kind, text); }

  // Once per tab: the console says why, the page says what it means for the player.
  function saveOff(why) {
    if (saves.off) return;
    saves.off = String(why) || "unknown";
    console.warn("Saving is off: " + saves.off);
    say("notice", cannotSave);
  }

  // localStorage itself may be refused (blocked site data throws on touching it).
  function journal() {
    try { return window.localStorage || null; } catch (e) { return null; }
  }
  // The journal as "<copy request number>\n<text>"; one item, so it is written or not, never half.
  function writeJournal(text, request) {
    var ls = journal();
    if (!ls) return;
    try { ls.setItem(journalKey, request + "\n" + text); } catch (e) { /* full: the copy still runs */ }
  }
  function dropJournalUpTo(request) {
    var ls = journal();
    if (!ls) return;
    try {
      var held = ls.getItem(journalKey);
      if (held !== null && Number(held.slice(0, held.indexOf("\n"))) <= request) ls.removeItem(journalKey);
    } catch (e) {}
  }
  // A journal still there at start was written by a commit that no finished copy holds: it is newer
  // than the store just read from IndexedDB. Read by the store when it opens.
  Module["loomJournalRead"] = function () {
    if (saves.off || !mounted) return null;
    var ls = journal();
    try {
      var held = ls ? ls.getItem(journalKey) : null;
      return held === null ? null : held.slice(held.indexOf("\n") + 1);
    } catch (e) { return null; }
  };

  // Called by the store after each commit that wrote something, with the journal's new text when the
  // commit changed a progress key (null otherwise), and with nothing when the tab hides or closes.
  Module["loomSaveSync"] = function (journalText) {
    if (!mounted || saves.off) return;
    saves.requested++;
    if (typeof journalText === "string") writeJournal(journalText, saves.requested);
    if (saving) { again = true; return; }
    saving = true;
    var upTo = saves.requested;  // every request so far is in this copy
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) {
        saves.failed++;
        // A full quota may pass: the next commit tries again, and the line goes once a copy succeeds.
        if (!saves.failing) console.warn("Saving to IndexedDB failed: " + err);
        saves.failing = true;
        say("notice", cannotSave);
      } else {
        saves.covered = upTo;
        saves.done++;
        dropJournalUpTo(upTo);
        if (saves.failing) { saves.failing = false; say("notice", ""); }
      }
      if (again) { again = false; saves.requested--; Module["loomSaveSync"](); }
    });
  };

  // The store's folder exists in every case; it is on IndexedDB only when the browser lets us.
  function mountSaves(done) {
    FS.mkdir("/save");
    if (saves.off) { done(); return; }
    var idb = null;
    try { idb = window.indexedDB || null; } catch (e) { saveOff(e); done(); return; }
    if (!idb) { saveOff("this browser has no IndexedDB"); done(); return; }
    FS.mount(IDBFS, {}, "/save");
    var answered = false;
    function finish(err) {
      if (answered) return;
      answered = true;
      clearTimeout(stuck);
      if (err) saveOff("IndexedDB could not be read (" + err + ")");
      else mounted = true;
      done();
    }
    // An open that neither succeeds nor fails (blocked by another connection) must not hold the game.
    var stuck = setTimeout(function () { finish("no answer"); }, 8000);
    try { FS.syncfs(true, function (err) { finish(err ? (err.name || err) : null); }); }
    catch (e) { finish(e.name || e); }
  }

  // Holds the lock for as long as the tab lives; it is released by the browser when the tab closes,
  // reloads or its process is killed. A browser that refuses the lock (site data blocked) refuses
  // storage as a whole: the game runs without saving rather than not at all.
  function takeSaveLock(granted) {
    if (!navigator.locks) { granted(); return; }
    var waiting = setTimeout(function () {
      say("waiting", "The game is open in another tab. Close it to play here.");
    }, 1500);
    var got = false;
    function go() { if (got) return; got = true; clearTimeout(waiting); say("ready", ""); granted(); }
    function refused(err) { saveOff("the save lock was refused (" + (err && err.name || err) + ")"); go(); }
    try {
      navigator.locks.request(saveLockName, { mode: "exclusive" }, function () {
        go();
        return new Promise(function () {});
      }).catch(refused);
    } catch (e) { refused(e); }
  }

  // Where the game looks for the served settings (BrowserShape), and the most it takes of them.
  var servedSettings = "/served/settings/Analytics.json", longestSettings = 64 * 1024;
  function fetchServedSettings(done) {
    fetch("settings/Analytics.json", { cache: "no-store", credentials: "same-origin", redirect: "error" })
      .then(function (response) {
        if (response.status === 404) return null;  // none: the shipped settings hold
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.text();
      })
      .then(function (text) {
        if (text === null) return;
        if (text.length > longestSettings) throw new Error("longer than " + longestSettings + " characters");
        FS.mkdirTree("/served/settings");
        FS.writeFile(servedSettings, text);
      })
      .catch(function (err) { console.warn("settings/Analytics.json beside the page was not taken: " + err); })
      .then(done);
  }

  Module["preRun"] = (Module["preRun"] || []).concat([function () {
    addRunDependency("loomline-saves");
    takeSaveLock(function () { mountSaves(function () { removeRunDependency("loomline-saves"); }); });
    addRunDependency("loomline-settings");
    fetchServedSettings(function () { removeRunDependency("loomline-settings"); });
  }]);

  function flush() { if (Module["loomSaveSync"]) Module["loomSaveSync"](); }
  document.addEventListener("visibilitychange", function () { if (document.hidden) flush(); });
  window.addEventListener("pagehide", flush);

  // Every audio context the runtime makes (OpenAL's among them) is kept, so that a gesture can start
  // it: browsers refuse sound before one.
  var contexts = [];
  Module["loomAudioContexts"] = contexts;
  function activated() { return !navigator.userActivation || navigator.userActivation.hasBeenActive; }
  ["AudioContext", "webkitAudioContext"].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var ctx = new Original(options);
      contexts.push(ctx);
      if (unlocked) resume(ctx);  // made after the gesture: it may start at once
      return ctx;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  function resume(ctx) {
    if (ctx.state === "running" || !ctx.resume) return;
    var p = ctx.resume();
    if (p && p.catch) p.catch(function () {});
  }
  // Which events count as a gesture differs between browsers (Chromium counts a touch only when the
  // finger lifts, others already when it lands), so every one of them tries, until each context runs.
  var gestures = ["pointerdown", "touchstart", "touchend", "pointerup", "mousedown", "keydown", "click"];
  var unlocked = false;
  function unlockAudio() {
    if (!activated()) return;
    unlocked = true;
    contexts.forEach(resume);
    if (contexts.length && contexts.every(function (c) { return c.state === "running"; })) {
      gestures.forEach(function (e) { window.removeEventListener(e, unlockAudio, true); });
    }
  }
  Module["loomAudioUnlocked"] = function () { return unlocked; };
  gestures.forEach(function (e) { window.addEventListener(e, unlockAudio, true); });

  // Files the game awaits (the music, served beside the page under assets/), fetched one at a time
  // once the first frame is shown so that they never slow the start; each is handed over as it lands.
  var awaited = [], shown = false, fetching = false;
  Module["loomFetchLater"] = function (path) { awaited.push(path); fetchAwaited(); };
  Module["loomShown"] = function () { shown = true; fetchAwaited(); };
  function fetchAwaited() {
    if (!shown || fetching || !awaited.length) return;
    fetching = true;
    var path = awaited.shift();
    fetch("assets/" + path)
      .then(function (response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        var at = Module["_malloc"](Math.max(1, bytes.length));
        HEAPU8.set(bytes, at);
        Module["ccall"]("loomline_file_arrived", null, ["string", "number", "number"], [path, at, bytes.length]);
        Module["_free"](at);
      })
      .catch(function (err) { console.warn(path + " could not be fetched (" + err + "); the game goes on without it"); })
      .then(function () { fetching = false; fetchAwaited(); });
  }

  // The game's arguments, from a fixed set of query keys only.
  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.has("bot")) args.push("--bot");
  ["levels", "skill", "bot-seed", "frames", "render-scale"].forEach(function (key) {
    if (query.has(key)) args.push("--" + key, query.get(key));
  });
  Module["arguments"] = (Module["arguments"] || []).concat(args);

  // The wasm, compiled while it streams in, its bytes counted on the way for the loading bar. When the
  // server compressed it, the length it gives is the compressed one, so the bar fills at the end.
  Module["instantiateWasm"] = function (imports, receive) {
    var report = Module["loomProgress"] || function () {};
    var file = Module["locateFile"] ? Module["locateFile"]("loomline.wasm", "") : "loomline.wasm";
    fetch(file)
      .then(function (response) {
        if (!response.ok) throw new Error("loomline.wasm: HTTP " + response.status);
        var plain = !response.headers.get("Content-Encoding");
        var total = plain ? Number(response.headers.get("Content-Length")) || 0 : 0;
        var loaded = 0, reader = response.body.getReader();
        var counted = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (step) {
              if (step.done) { report("wasm", loaded, loaded); controller.close(); return; }
              loaded += step.value.length;
              if (total) report("wasm", loaded, total);
              controller.enqueue(step.value);
            });
          }
        });
        var stream = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(stream, imports);
        return stream.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      })
      .then(function (result) { receive(result.instance, result.module); })
      .catch(function (err) {
        console.error("Loading the game failed: " + err);
        say("fatal", "The game could not be loaded: " + err);
      });
    return {};
  };
})();
