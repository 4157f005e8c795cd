// Runs before the game's main(): the saved game's folder, the arguments from the page's
// address, and the copy of the saved game to the browser's IndexedDB.
//
// Address parameters: ?fresh (start with an empty saved game), ?seed=N, ?replay=NAME (play the
// replay file NAME, fetched from beside the page, in the canvas, as `stuntdrive --replay`).
var Module = typeof Module !== "undefined" ? Module : {};
Module.preRun = Module.preRun || [];
Module.arguments = Module.arguments || [];
(function () {
  const params = new URLSearchParams(typeof location !== "undefined" ? location.search : "");
  const seed = params.get("seed");
  if (seed !== null && /^[0-9]+$/.test(seed)) Module.arguments.push("--seed", seed);
  if (params.has("fresh")) Module.arguments.push("--fresh");
  const replay = params.get("replay");
  // Only a plain file name beside the page: the address never names another site.
  const replayName = replay !== null && /^[A-Za-z0-9_.-]+$/.test(replay) ? replay : null;
  if (replayName) Module.arguments.push("--replay", "/replay/" + replayName);

  // Copies of /save to IndexedDB: one at a time; asked for while one runs, one more after it.
  Module.sdSync = {
    running: false, again: false, done: 0, failed: 0, lastError: "",
    request() {
      if (this.running) { this.again = true; return; }
      this.running = true;
      FS.syncfs(false, (err) => {
        this.running = false;
        if (err) {
          this.failed++;
          this.lastError = String(err && err.message ? err.message : (err && err.errno) || err);
          const text = this.lastError;
          const len = lengthBytesUTF8(text) + 1;
          const ptr = _malloc(len);
          stringToUTF8(text, ptr, len);
          _sd_browser_sync_failed(ptr);
          _free(ptr);
        } else {
          this.done++;
        }
        if (this.again) { this.again = false; this.request(); }
      });
    },
    // True when nothing is waiting to be copied (the tests wait for it before a reload).
    idle() { return !this.running && !this.again; },
  };

  // The game's web requests (platform/browser/FetchWebClient.cpp): fetch ID of ADDRESS, at most
  // TIMEOUTMS long and MAXBYTES large; the answer goes back to sd_fetch_done with the HTTP
  // status, or -1 unreachable, -2 a refused address, -3 over the limit, -4 timed out.
  Module.sdFetch = function (id, address, timeoutMs, maxBytes) {
    const finish = (status, bytes, error) => {
      let ptr = 0;
      let len = 0;
      if (bytes && bytes.length) {
        len = bytes.length;
        ptr = _malloc(len);
        HEAPU8.set(bytes, ptr);
      }
      const errLen = lengthBytesUTF8(error) + 1;
      const errPtr = _malloc(errLen);
      stringToUTF8(error, errPtr, errLen);
      _sd_fetch_done(id, status, ptr, len, errPtr);  // frees both
    };
    let scheme = "";
    try { scheme = new URL(address).protocol; } catch (e) { /* not an address */ }
    if (scheme !== "http:" && scheme !== "https:") {
      finish(-2, null, "only http and https addresses are fetched");
      return;
    }
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(address, { signal: abort.signal, credentials: "omit", redirect: "follow" })
      .then(async (response) => {
        const declared = Number(response.headers.get("content-length") || 0);
        if (declared > maxBytes) {
          abort.abort();
          throw { limit: true };
        }
        const body = new Uint8Array(await response.arrayBuffer());
        if (body.length > maxBytes) throw { limit: true };
        clearTimeout(timer);
        finish(response.status, body, "");
      })
      .catch((e) => {
        clearTimeout(timer);
        if (e && e.limit) finish(-3, null, "");
        else if (abort.signal.aborted) finish(-4, null, "");
        else finish(-1, null, String(e && e.message ? e.message : e));
      });
  };

  // main() has handed the thread to the browser's loop: from here on the stack starts below
  // the frames the game keeps (platform/browser/BrowserLoop.cpp).
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (Module.sdKeptStack) stackRestore(Module.sdKeptStack);
  });

  Module.preRun.push(function () {
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("saved-game");
    FS.syncfs(true, (err) => {
      if (err) console.error("saved game: the browser's storage could not be read: " + err);
      removeRunDependency("saved-game");
    });
    if (replayName) {
      FS.mkdir("/replay");
      addRunDependency("replay");
      fetch("replays/" + replayName)
        .then((r) => { if (!r.ok) throw new Error("HTTP " + r.status); return r.arrayBuffer(); })
        .then((b) => FS.writeFile("/replay/" + replayName, new Uint8Array(b)))
        .catch((e) => console.error("replay " + replayName + " could not be fetched: " + e))
        .finally(() => removeRunDependency("replay"));
    }
    // The other files of the folder (replays of the player's runs, the log) every few
    // seconds, and when the page is hidden or left.
    setInterval(() => Module.sdSync.request(), 5000);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "hidden") Module.sdSync.request();
    });
    addEventListener("pagehide", () => Module.sdSync.request());
  });
})();

// SDL2's Web Audio code calls the audio callback through dynCall, which this Emscripten does
// not put in scope by itself.
if (typeof dynCall === "undefined") {
  // eslint-disable-next-line no-unused-vars
  var dynCall = function (sig, ptr, args) {
    return wasmTable.get(ptr).apply(null, args || []);
  };
}

// SDL2 asks for its audio context to be resumed at the player's first touch or key (a page may
// not start sound by itself); this Emscripten's helper for it is not in scope either.
if (typeof autoResumeAudioContext === "undefined") {
  // eslint-disable-next-line no-unused-vars
  var autoResumeAudioContext = function (ctx) {
    const resume = () => {
      if (ctx.state === "suspended") ctx.resume();
    };
    for (const ev of ["keydown", "pointerdown", "touchstart", "mousedown"])
      document.addEventListener(ev, resume, { once: true });
  };
}
