// The page around the game: turns the address's query into the game's command line, puts the
// stored files back before the game starts, keeps the canvas filling the screen, hands the phone's
// keyboard to the game's fields, starts sound at the first touch, and offers the browser's own
// share sheet, clipboard and new tabs to the game (platform/browser/PageServices.h).
//
// Sections: the command line from the query; stored files (encoding, restoring, the platform
// file); kept pictures (IndexedDB); fitting the stage; sound; page gestures; the keyboard; fetches
// for the game; the page's services to the game (Module.pellmoorPage); visibility and the driver;
// the loader (Module, the program, the offline copy).
"use strict";

(function () {
  const query = new URLSearchParams(location.search);
  const driverMode = query.has("driver");
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("canvas");
  const keyboard = document.getElementById("keyboard");
  const notice = document.getElementById("notice");
  const message = document.getElementById("message");
  const spinner = document.getElementById("spinner");
  const storagePrefix = "pellmoor/data/";

  const errors = [];

  // The query mirrors the command line; the game checks each value as it checks its options.
  const args = [];
  const pass = (name, option) => {
    if (query.has(name)) args.push(option, query.get(name));
  };
  pass("seed", "--seed");
  pass("clock", "--clock");
  args.push("--device-language", query.get("lang") || navigator.language || "en");
  const remote = query.get("remote-config");
  if (remote === "none") {
    args.push("--remote-config", "none");
  } else {
    let source = "";
    try {
      source = new URL(remote || "remote-config.json", location.href).href;
    } catch (error) {
      source = remote; // the game refuses it with its own words
    }
    args.push("--remote-config", source);
  }
  const platformFile = "/launch/platform.json";
  if (query.has("platform")) args.push("--platform", platformFile);

  // Stored files hold text where they can, so the storage stays readable; anything else byte for byte.
  const encodeStored = (bytes) => {
    try {
      return "t:" + new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch (error) {
      let text = "";
      for (let i = 0; i < bytes.length; i += 4096) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
      }
      return "b:" + text;
    }
  };
  const decodeStored = (value) => {
    if (value.startsWith("t:")) return new TextEncoder().encode(value.slice(2));
    const text = value.startsWith("b:") ? value.slice(2) : value;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  };
  const storage = () => {
    try {
      return window.localStorage;
    } catch (error) {
      return null;
    }
  };

  const restoreStoredFiles = () => {
    Module.FS.mkdir("/data");
    const local = storage();
    if (!local) return;
    try {
      for (let i = 0; i < local.length; ++i) {
        const key = local.key(i);
        if (!key || !key.startsWith(storagePrefix)) continue;
        const name = key.slice(storagePrefix.length);
        // Names come back as the game wrote them: one plain file name, nothing that climbs out.
        if (!/^[A-Za-z0-9._-]+$/.test(name) || name === "." || name === "..") continue;
        Module.FS.writeFile("/data/" + name, decodeStored(local.getItem(key) || ""));
      }
    } catch (error) {
      console.warn("Stored settings could not be read back:", error);
    }
  };

  const fetchPlatformFile = () => {
    if (!query.has("platform")) return;
    Module.addRunDependency("platform");
    Module.FS.mkdir("/launch");
    fetch(new URL(query.get("platform"), location.href).href, { cache: "no-store" })
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error("HTTP " + response.status))))
      .then((body) => Module.FS.writeFile(platformFile, new Uint8Array(body)))
      .catch((error) => console.warn("The platform settings could not be fetched:", error))
      .finally(() => Module.removeRunDependency("platform"));
  };

  // Large pictures the game rasterised at an earlier launch (its /pictures folder, see the desktop's
  // data folder), kept in IndexedDB as the browser's own cache of them: read back before the game
  // starts, they spare the first frame its slowest work. Kept as blobs, which the browser reads off
  // the page's thread; asked for as the page starts, while the program downloads. A cache only:
  // whatever fails here, the game rasterises them again. Once kept, the game's copy is dropped from
  // memory.
  const pictureFolder = "/pictures";
  const keptPictures = 2;
  const pictureStore = new Promise((resolve) => {
    try {
      const request = indexedDB.open("pellmoor-pictures", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("pictures");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
    } catch (error) {
      resolve(null); // no IndexedDB here
    }
  });
  const inStore = (db, mode, work) =>
    new Promise((resolve, reject) => {
      const transaction = db.transaction("pictures", mode);
      const request = work(transaction.objectStore("pictures"));
      transaction.oncomplete = () => resolve(request && request.result);
      transaction.onerror = transaction.onabort = () => reject(transaction.error);
    });
  const keptBefore = pictureStore
    .then(async (db) => {
      const entries = db ? await inStore(db, "readonly", (store) => store.getAll()) : [];
      const wanted = entries.filter(({ name, bytes }) => /^[A-Za-z0-9._-]+$/.test(name) && bytes instanceof Blob);
      return Promise.all(wanted.map(async ({ name, bytes }) => ({ name, bytes: new Uint8Array(await bytes.arrayBuffer()) })));
    })
    .catch(() => []);
  const restorePictures = () => {
    Module.FS.mkdir(pictureFolder);
    Module.addRunDependency("pictures");
    keptBefore
      .then((pictures) => {
        for (const { name, bytes } of pictures) Module.FS.writeFile(`${pictureFolder}/${name}`, bytes);
      })
      .catch(() => {})
      .finally(() => Module.removeRunDependency("pictures"));
  };
  let pictureSync = null;
  const keepPictures = () => {
    if (pictureSync || !Module.FS) return;
    pictureSync = pictureStore
      .then(async (db) => {
        if (!db) return;
        for (const name of Module.FS.readdir(pictureFolder)) {
          const path = `${pictureFolder}/${name}`;
          if (!Module.FS.isFile(Module.FS.stat(path).mode)) continue;
          const bytes = new Blob([Module.FS.readFile(path)]);
          await inStore(db, "readwrite", (store) => store.put({ name, bytes, time: Date.now() }, name));
          Module.FS.unlink(path);
        }
        const entries = await inStore(db, "readonly", (store) => store.getAll());
        entries.sort((a, b) => b.time - a.time);
        const old = entries.slice(keptPictures).map((entry) => entry.name);
        if (old.length) {
          await inStore(db, "readwrite", (store) => {
            for (const name of old) store.delete(name);
          });
        }
      })
      .catch(() => {})
      .finally(() => (pictureSync = null));
  };
  const keepPicturesSoon = (() => {
    let timer = 0;
    return () => {
      clearTimeout(timer);
      timer = setTimeout(keepPictures, 1500);
    };
  })();

  // While the phone's keyboard is up the visible part of the page shrinks; the game fits into it.
  const fitStage = () => {
    const view = window.visualViewport;
    if (view && view.height < window.innerHeight - 1) {
      stage.style.top = view.offsetTop + "px";
      stage.style.bottom = "auto";
      stage.style.height = view.height + "px";
    } else {
      stage.style.top = stage.style.bottom = stage.style.height = "";
    }
  };
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", () => {
      fitStage();
      window.dispatchEvent(new Event("resize")); // SDL measures the canvas again on this
    });
  }

  // Browsers start sound only from a gesture; the music waits for the first touch.
  const resumeAudio = () => {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") {
      sdl.audioContext.resume().catch(() => {});
    }
  };
  for (const type of ["pointerdown", "touchend", "keydown", "mousedown"]) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  // No page gestures: no scrolling, pinch, double-tap zoom, pull-to-refresh or long-press menu.
  const stop = (event) => event.preventDefault();
  document.addEventListener("touchmove", (event) => { if (event.target !== keyboard) stop(event); }, { passive: false });
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("contextmenu", stop);

  // The keyboard: a touch on a field focuses the hidden input inside the touch, as phones require.
  let shownText = "";
  let composing = false;
  const codePoints = (text) => Array.from(text);
  const focusKeyboard = () => {
    if (document.activeElement !== keyboard) keyboard.focus({ preventScroll: true });
  };
  const fieldUnder = (clientX, clientY) => {
    if (!Module.calledRun || !Module._pellmoor_field_at) return false;
    const box = canvas.getBoundingClientRect();
    return Module._pellmoor_field_at(clientX - box.left, clientY - box.top) !== 0;
  };
  canvas.addEventListener("touchend", (event) => {
    const touch = event.changedTouches[0];
    if (touch && fieldUnder(touch.clientX, touch.clientY)) focusKeyboard();
  }, { passive: true });
  canvas.addEventListener("mouseup", (event) => {
    if (fieldUnder(event.clientX, event.clientY)) focusKeyboard();
  });
  const typed = (text, backspaces) => Module.ccall("pellmoor_typed", null, ["string", "number"], [text, backspaces]);
  keyboard.addEventListener("compositionstart", () => { composing = true; });
  keyboard.addEventListener("compositionend", () => { composing = false; });
  keyboard.addEventListener("input", () => {
    const before = codePoints(shownText);
    const after = codePoints(keyboard.value);
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    const added = after.slice(same).join("");
    if (added.length > 0 || before.length > same) typed(added, before.length - same);
    shownText = keyboard.value;
  });
  // The hidden input's keys are the game's alone: SDL, listening on the page, must not type them too.
  for (const type of ["keydown", "keypress", "keyup"]) {
    keyboard.addEventListener(type, (event) => {
      event.stopPropagation();
      if (type !== "keydown" || event.isComposing) return;
      if (event.key === "Enter") {
        event.preventDefault();
        typed("\n", 0);
      } else if (event.key === "Escape") {
        event.preventDefault();
        Module.ccall("pellmoor_back", null, [], []);
      } else if (event.key === "Backspace" && keyboard.value === "") {
        typed("", 1); // nothing for the input to take back, but the field may still hold text
      }
    });
  }

  // Fetches for the game (platform/browser/BrowserFetch.h): the body streams in, so one over the
  // limit stops at the limit; the answer goes back through pellmoor_fetch_done.
  const fetches = new Map();
  const encoder = new TextEncoder();
  const toHeap = (bytes) => {
    const at = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, at);
    return at;
  };
  const ends = { answered: 0, tooLarge: 1, timedOut: 2, failed: 3 };
  const startFetch = (id, address, timeoutMs, maxBytes) => {
    const controller = new AbortController();
    const state = { controller: controller, timedOut: false, cancelled: false, finished: false };
    fetches.set(id, state);
    const timer = setTimeout(() => {
      state.timedOut = true;
      controller.abort();
    }, timeoutMs);
    const finish = (end, response, body, error) => {
      if (state.finished) return;
      state.finished = true;
      clearTimeout(timer);
      fetches.delete(id);
      if (state.cancelled) return;
      const retryAfter = response ? response.headers.get("Retry-After") : null;
      const texts = [response ? response.statusText : "", retryAfter || "", response ? response.url : "", error]
        .map((text) => encoder.encode(text));
      Module._pellmoor_fetch_done(id, end, response ? response.status : 0,
        toHeap(texts[0]), texts[0].length, retryAfter === null ? 0 : 1, toHeap(texts[1]), texts[1].length,
        toHeap(texts[2]), texts[2].length, toHeap(body), body.length, toHeap(texts[3]), texts[3].length);
    };
    const empty = new Uint8Array(0);
    fetch(address, { signal: controller.signal, credentials: "omit", cache: "no-store", redirect: "follow" })
      .then(async (response) => {
        const tooLarge = () => {
          finish(ends.tooLarge, response, empty, "");
          controller.abort();
        };
        if (Number(response.headers.get("Content-Length") || "0") > maxBytes) return tooLarge();
        const chunks = [];
        let total = 0;
        if (response.body) {
          const reader = response.body.getReader();
          for (;;) {
            const part = await reader.read();
            if (part.done) break;
            total += part.value.length;
            if (total > maxBytes) return tooLarge();
            chunks.push(part.value);
          }
        }
        const body = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) {
          body.set(chunk, at);
          at += chunk.length;
        }
        finish(ends.answered, response, body, "");
      })
      .catch((error) => {
        finish(state.timedOut ? ends.timedOut : ends.failed, null, empty, (error && error.message) || String(error));
      });
  };

  // Frame costs for the benchmarks: the last few thousand, and when the first frame was drawn.
  window.pellmoorFrames = [];
  const page = {
    driverMode: driverMode,
    frameDone(milliseconds) {
      if (window.pellmoorFirstFrame === undefined) {
        window.pellmoorFirstFrame = performance.now();
        keepPicturesSoon();
      }
      window.pellmoorFrames.push(milliseconds);
      if (window.pellmoorFrames.length > 4000) window.pellmoorFrames.splice(0, 2000);
    },
    fetch: startFetch,
    cancelFetch(id) {
      const state = fetches.get(id);
      if (state) {
        state.cancelled = true;
        state.controller.abort();
      }
    },
    resolveUrl(url, base) {
      try {
        return (base ? new URL(url, base) : new URL(url)).href;
      } catch (error) {
        return "";
      }
    },
    // A text as a NUL-terminated UTF-8 copy in the game's memory, which the game frees.
    toC(text) {
      const bytes = encoder.encode(text);
      const at = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, at);
      Module.HEAPU8[at + bytes.length] = 0;
      return at;
    },
    keyboardFollow(focused, text, limit, multiline, x, y, w, h) {
      if (!focused) {
        if (document.activeElement === keyboard) keyboard.blur();
        keyboard.value = shownText = "";
        return;
      }
      keyboard.style.left = x + "px";
      keyboard.style.top = y + "px";
      keyboard.style.width = Math.max(w, 1) + "px";
      keyboard.style.height = Math.max(h, 1) + "px";
      keyboard.setAttribute("enterkeyhint", multiline ? "enter" : "done");
      if (!composing && keyboard.value !== text) {
        keyboard.value = shownText = text;
        keyboard.setSelectionRange(text.length, text.length);
      }
      focusKeyboard();
    },
    canShare: () => typeof navigator.share === "function",
    share(title, text) {
      navigator.share({ title: title, text: text }).catch((error) => {
        if (error && error.name !== "AbortError") console.warn("Share failed:", error);
      });
    },
    copy(text) {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((error) => console.warn("Copy failed:", error));
        return true;
      }
      const area = document.createElement("textarea");
      area.value = text;
      document.body.appendChild(area);
      area.select();
      let copied = false;
      try {
        copied = document.execCommand("copy");
      } catch (error) {
        copied = false;
      }
      area.remove();
      return copied;
    },
    open(url) {
      window.open(url, "_blank", "noopener,noreferrer");
    },
    store(key, bytes) {
      const local = storage();
      if (!local) return "the browser's storage is off";
      try {
        local.setItem(key, encodeStored(bytes));
        return "";
      } catch (error) {
        return (error && (error.name || error.message)) || "refused";
      }
    },
    forget(key) {
      const local = storage();
      try {
        if (local) local.removeItem(key);
      } catch (error) {
        // Nothing to take back then.
      }
    },
    ended(code) {
      window.pellmoorEnded = code;
      message.textContent = code === 0 ? "Thanks for playing." : errors.slice(-3).join("\n") || "The game stopped.";
      clearTimeout(spinnerSoon);
      spinner.hidden = true;
      const again = document.createElement("button");
      again.textContent = "Play again";
      again.addEventListener("click", () => location.reload());
      notice.appendChild(again);
      notice.hidden = false;
    },
  };

  document.addEventListener("visibilitychange", () => {
    if (document.hidden && Module._pellmoor_hidden) Module._pellmoor_hidden();
    if (document.hidden) keepPictures();
  });
  window.addEventListener("pagehide", () => {
    if (Module._pellmoor_hidden) Module._pellmoor_hidden();
  });

  window.pellmoorDriver = (line) => {
    if (!window.pellmoorReady) return JSON.stringify({ ok: false, error: "the game is still loading" });
    keepPicturesSoon();
    return Module.ccall("pellmoor_driver", "string", ["string"], [String(line)]);
  };

  // Said by the page itself: with a status callback the loader waits a timer before it starts the game.
  message.textContent = "Loading…";
  // The spinner only for a slow network: while it turns the browser composites every frame, and a
  // launch that is ready within a second would pay for that (about 80 ms here) and flash it besides.
  const spinnerSoon = setTimeout(() => (spinner.hidden = false), 1000);
  window.Module = {
    arguments: args,
    canvas: canvas,
    pellmoorPage: page,
    print: (text) => console.log(text),
    printErr: (text) => {
      errors.push(text);
      console.warn(text);
    },
    preRun: [restoreStoredFiles, restorePictures, fetchPlatformFile],
    postRun: [
      () => {
        window.pellmoorReady = window.pellmoorEnded === undefined;
        clearTimeout(spinnerSoon);
        if (window.pellmoorReady) notice.hidden = true;
      },
    ],
  };

  // The drawing context is left to SDL: one made early is only resized, expensively, as SDL
  // measures the canvas. So is the sound output, which the game opens after its first frame.
  const program = document.createElement("script");
  program.src = "pellmoor.js";
  program.async = true;
  document.body.appendChild(program);

  // The offline copy (sw.js): stored after the first visit, so later launches need no network; a
  // new version is fetched in the background and used from the launch after.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn("No offline copy:", error));
    });
  }
})();
