// The page side of the web platform: the elements of the display tree (made, placed and
// stacked as the wasm side says), the stage and its turning, pointer events, sound, links,
// keep-awake and the log. The kinds' looks are in looks.js.
"use strict";

const OrvaneDom = (() => {
  const els = new Map();
  const stage = document.getElementById("stage");
  els.set(0, stage);
  // The stage is the page's main content, under a heading that only a screen reader sees.
  stage.setAttribute("role", "main");
  const heading = document.createElement("h1");
  heading.className = "sr-only";
  heading.textContent = "Orvane chess";
  stage.prepend(heading);

  const hex = (rgb) => "#" + (rgb >>> 0).toString(16).padStart(6, "0").slice(-6);

  // The page covers the whole screen (viewport-fit=cover); the safe area within it, clear of
  // rounded corners, a notch or camera hole and the home bar, is what the browser's insets
  // leave, read from an element that style.css pads with them: top, right, bottom, left.
  const insetProbe = document.createElement("div");
  insetProbe.id = "safeArea";
  document.body.appendChild(insetProbe);
  function insets() {
    const s = getComputedStyle(insetProbe);
    return [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map((v) => parseFloat(v) || 0);
  }

  // The stage is the safe area; turned, it is the safe area on its side (the app asked for the
  // other orientation and the screen could not turn).
  let turned = false;
  function layoutStage() {
    const [top, right, bottom, left] = insets();
    const vw = Math.max(0, window.innerWidth - left - right);
    const vh = Math.max(0, window.innerHeight - top - bottom);
    if (turned) {
      stage.style.width = vh + "px";
      stage.style.height = vw + "px";
      stage.style.transform = `translate(${left + vw}px, ${top}px) rotate(90deg)`;
    } else {
      stage.style.width = vw + "px";
      stage.style.height = vh + "px";
      stage.style.transform = left || top ? `translate(${left}px, ${top}px)` : "";
    }
  }
  layoutStage();

  let resizeQueued = false;
  function notifyResize() {
    layoutStage();
    if (resizeQueued) return;
    resizeQueued = true;
    setTimeout(() => {
      resizeQueued = false;
      if (Module.calledRun) Module._orvane_web_resized();
    }, 0);
  }
  window.addEventListener("resize", () => {
    turned = false; // the device itself turned: the stage follows it again
    notifyResize();
  });

  function toStage(e) {
    const r = stage.getBoundingClientRect();
    if (turned) return [e.clientY - r.top, r.right - e.clientX];
    return [e.clientX - r.left, e.clientY - r.top];
  }

  // Pointer events, touch and mouse alike: the primary pointer only.
  let soundAllowed = false;
  const sounds = [];
  let down = false;
  function onPointer(type, e) {
    if (!e.isPrimary || !Module.calledRun) return;
    if (type === 0) {
      if (e.button !== undefined && e.button > 0) return;
      down = true;
      allowSound();
      try { stage.setPointerCapture(e.pointerId); } catch (err) { /* released already */ }
    } else if (!down) {
      return;
    }
    if (type >= 2) down = false;
    const [x, y] = toStage(e);
    Module._orvane_web_pointer(type, x, y);
  }
  stage.addEventListener("pointerdown", (e) => onPointer(0, e));
  stage.addEventListener("pointermove", (e) => onPointer(1, e));
  stage.addEventListener("pointerup", (e) => onPointer(2, e));
  stage.addEventListener("pointercancel", (e) => onPointer(3, e));
  stage.addEventListener("contextmenu", (e) => e.preventDefault());

  // Browsers play sound only after the user has touched the page; the first press allows it.
  function allowSound() {
    if (soundAllowed) return;
    soundAllowed = true;
    for (const s of sounds) {
      s.muted = true;
      const p = s.play();
      if (p) p.then(() => { s.pause(); s.muted = false; s.currentTime = 0; }, () => { s.muted = false; });
    }
  }

  // The keyboard: Tab is the browser's own; the other keys the app hears go to it with the
  // element that has the focus.
  const keyCodes = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Home: 4, End: 5, Enter: 6, " ": 7, Escape: 8 };
  document.addEventListener("keydown", (e) => {
    if (!Module.calledRun || e.ctrlKey || e.altKey || e.metaKey) return;
    const code = keyCodes[e.key];
    if (code === undefined) return;
    const el = document.activeElement;
    const id = el && el._id !== undefined ? el._id : -1;
    if (el && el.tagName === "INPUT") {
      if (e.key === "Enter") {
        e.preventDefault();
        Module._orvane_web_field(id);
        return;
      }
      if (e.key !== "Escape") return; // the field edits its text with them
    }
    allowSound();
    if (Module._orvane_web_key(code, id)) e.preventDefault();
  });

  // What a screen reader is told politely: the moves as they are shown, the end of the game.
  const live = document.createElement("div");
  live.className = "sr-only";
  live.setAttribute("role", "status");
  live.setAttribute("aria-live", "polite");
  document.body.appendChild(live);
  let liveTimer = 0;
  const liveQueue = [];

  // The focus ring: one frame over the page, on the focused element's box, so that no mark or
  // piece drawn over a square hides it. It follows the element for two seconds after each focus
  // change, key or touch, long enough for the slides that move it.
  const ring = document.createElement("div");
  ring.className = "focus-ring";
  ring.setAttribute("aria-hidden", "true");
  document.body.appendChild(ring);
  let ringFrame = 0;
  let ringUntil = 0;
  function placeRing() {
    ringFrame = 0;
    const el = document.activeElement;
    const show = el && el !== document.body && el.closest("#stage") && el.matches(":focus-visible");
    if (!show) {
      ring.style.display = "none";
      return;
    }
    const r = el.getBoundingClientRect();
    ring.style.display = "block";
    ring.style.left = r.left - 4 + "px";
    ring.style.top = r.top - 4 + "px";
    ring.style.width = r.width + 8 + "px";
    ring.style.height = r.height + 8 + "px";
    if (performance.now() < ringUntil) ringFrame = requestAnimationFrame(placeRing);
  }
  const ringSoon = () => {
    ringUntil = performance.now() + 2000;
    if (!ringFrame) ringFrame = requestAnimationFrame(placeRing);
  };
  for (const type of ["focusin", "focusout", "keyup", "pointerup"]) document.addEventListener(type, ringSoon);
  window.addEventListener("resize", ringSoon);

  const ariaRoles = [null, null, "button", "button", "grid", "row", "gridcell", "list", "status", "slider"];

  const logged = new Set();
  function logOnce(line) {
    if (logged.has(line)) return;
    logged.add(line);
    console.log(line);
  }

  let wakeWanted = false;
  let wakeLock = null;
  function askWake() {
    if (!wakeWanted || wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then(
      (lock) => {
        wakeLock = lock;
        lock.addEventListener("release", () => { wakeLock = null; });
      },
      (err) => logOnce("keepAwake: refused (" + err.name + ")"));
  }
  document.addEventListener("visibilitychange", askWake);

  return {
    get turned() { return turned; },
    // Where the stage begins on the page: the safe area's top left corner.
    stageOrigin: () => [insets()[3], insets()[0]],
    stageWidth: () => parseFloat(stage.style.width),
    stageHeight: () => parseFloat(stage.style.height),

    make(id, kind, w, h) {
      const el = document.createElement("div");
      el.className = kind ? "g k-" + kind : "g";
      el.style.width = w + "px";
      el.style.height = h + "px";
      el._kind = kind;
      el._parts = {};
      el._id = id;
      els.set(id, el);
    },
    makePart(holder, id, name, kind, w, h) {
      this.make(id, kind, w, h);
      const el = els.get(id);
      el.classList.add("part", "p-" + name);
      const parent = els.get(holder);
      parent._parts[name] = el;
      parent.appendChild(el);
    },
    finish(id) {
      const el = els.get(id);
      OrvaneLooks.draw(el);
    },
    drop(id) {
      const el = els.get(id);
      if (!el) return;
      el.remove();
      els.delete(id);
    },
    place(id, left, top, scale) {
      const el = els.get(id);
      if (el) el.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    },
    size(id, w, h) {
      const el = els.get(id);
      if (!el) return;
      el.style.width = w + "px";
      el.style.height = h + "px";
      if (el._resized) el._resized(w, h);
    },
    show(id, visible) {
      const el = els.get(id);
      if (el) el.style.display = visible ? "" : "none";
    },
    alpha(id, a) {
      const el = els.get(id);
      if (el) el.style.opacity = a;
    },
    state(id, number, label) {
      const el = els.get(id);
      if (!el) return;
      el.dataset.state = number;
      el.dataset.label = label;
      if (el._state) el._state(number, label);
    },
    text(id, text) {
      const el = els.get(id);
      if (!el) return;
      if (el._text) {
        el._text(text);
        return;
      }
      let t = el.querySelector(":scope > .t");
      if (!t) {
        t = document.createElement("span");
        t.className = "t";
        el.appendChild(t);
      }
      t.textContent = text;
    },
    color(id, rgb) {
      const el = els.get(id);
      if (el) el.style.background = hex(rgb);
    },
    insert(parent, child, before) {
      const p = els.get(parent);
      const c = els.get(child);
      if (!p || !c) return;
      const b = before >= 0 ? els.get(before) : null;
      // Moving an element takes the focus from what it holds; the focus stays where it was.
      const had = document.activeElement;
      if (b && b.parentNode === p) {
        if (c.nextSibling !== b || c.parentNode !== p) p.insertBefore(c, b);
      } else if (c.parentNode !== p || c.nextSibling !== null) {
        p.appendChild(c);
      }
      if (had && had !== document.activeElement && c.contains(had)) had.focus({ preventScroll: true });
    },
    detach(id) {
      const el = els.get(id);
      if (el) el.remove();
    },

    // Roles as platform::AccessRole numbers: 0 none, 1 hidden, 2 button, 3 toggle, 4 grid,
    // 5 row, 6 cell, 7 list, 8 status, 9 slider.
    access(id, role, name, tabStop, on, value, min, max) {
      const el = els.get(id);
      if (!el) return;
      // Only what changes is touched: taking tabindex off the focused element, even for a
      // moment, would take the focus away.
      const want = {};
      const aria = ariaRoles[role];
      if (role === 1) want["aria-hidden"] = "true";
      if (aria) {
        want.role = aria;
        if (name) want["aria-label"] = name;
        if (role === 2 || role === 3 || role === 6 || role === 9) want.tabindex = tabStop ? "0" : "-1";
        if (role === 7) want.tabindex = "0"; // a list that scrolls scrolls with the keys too
        if (role === 3) want["aria-pressed"] = on ? "true" : "false";
        if (role === 9) {
          want["aria-valuenow"] = String(value);
          want["aria-valuemin"] = String(min);
          want["aria-valuemax"] = String(max);
        }
      }
      for (const a of ["role", "aria-label", "aria-hidden", "aria-pressed", "tabindex", "aria-valuenow", "aria-valuemin", "aria-valuemax"]) {
        if (want[a] === undefined) el.removeAttribute(a);
        else if (el.getAttribute(a) !== want[a]) el.setAttribute(a, want[a]);
      }
    },
    focus(id) {
      const el = els.get(id);
      if (!el) return;
      const input = el.querySelector("input");
      (input || el).focus({ preventScroll: true });
    },
    focused() {
      let el = document.activeElement;
      if (el && el.tagName === "INPUT") el = el.parentElement;
      return el && el._id !== undefined ? el._id : -1;
    },
    // Each text in turn, a little apart, so that a screen reader hears two that come together.
    announce(text) {
      liveQueue.push(text);
      if (liveTimer) return;
      const next = () => {
        if (!liveQueue.length) {
          liveTimer = 0;
          return;
        }
        live.textContent = liveQueue.shift();
        liveTimer = setTimeout(next, 400);
      };
      next();
    },
    field(id, label) {
      const el = els.get(id);
      el.classList.add("field");
      const input = document.createElement("input");
      input.type = "text";
      input.autocomplete = "off";
      input.spellcheck = false;
      input.setAttribute("autocapitalize", "off");
      input.setAttribute("aria-label", label);
      input.placeholder = label;
      input._id = id;
      input.addEventListener("input", () => el.classList.toggle("filled", input.value.length > 0));
      el.appendChild(input);
      el._text = (t) => {
        input.value = t;
        el.classList.toggle("filled", t.length > 0);
      };
    },
    fieldText(id) {
      const el = els.get(id);
      const input = el && el.querySelector("input");
      return input ? input.value : "";
    },

    list(id) {
      const el = els.get(id);
      el.classList.add("list");
      el._rows = [];
    },
    listStyle(id, rowHeight, textSize, font, rgb) {
      const el = els.get(id);
      el._rowHeight = rowHeight;
      el.style.setProperty("--row-height", rowHeight + "px");
      el.style.fontSize = textSize + "px";
      el.style.fontFamily = font ? `"${font}", OrvaneFont, sans-serif` : "";
      el.style.color = hex(rgb);
    },
    listClear(id) {
      const el = els.get(id);
      el.replaceChildren();
    },
    listAdd(id, text) {
      const el = els.get(id);
      const row = document.createElement("div");
      row.className = "row";
      row.setAttribute("role", "listitem");
      row.textContent = text;
      el.appendChild(row);
    },
    listScroll(id, index) {
      const el = els.get(id);
      const h = el._rowHeight || 20;
      const top = index * h;
      if (top < el.scrollTop) el.scrollTop = top;
      else if (top + h > el.scrollTop + el.clientHeight) el.scrollTop = top + h - el.clientHeight;
    },

    // Asks the screen to turn; where it cannot, the stage turns on the screen.
    requestTurn(landscape) {
      const turnStage = () => {
        const windowLandscape = window.innerWidth > window.innerHeight;
        turned = landscape !== windowLandscape;
        notifyResize();
      };
      const o = screen.orientation;
      if (!o || typeof o.lock !== "function") {
        turnStage();
        return;
      }
      o.lock(landscape ? "landscape" : "portrait").then(() => {}, turnStage);
    },
    keepAwake(on) {
      wakeWanted = on;
      if (!("wakeLock" in navigator)) {
        if (on) logOnce("keepAwake: no Wake Lock in this browser");
        return;
      }
      if (on) {
        askWake();
      } else if (wakeLock) {
        wakeLock.release();
        wakeLock = null;
      }
    },

    loadSound(path) {
      const a = new Audio(path);
      a.preload = "auto";
      sounds.push(a);
      return sounds.length - 1;
    },
    playSound(id) {
      const base = sounds[id];
      if (!base) return;
      if (!soundAllowed) {
        logOnce("sound: silent until the first touch");
        return;
      }
      const a = base.cloneNode();
      const p = a.play();
      if (p) p.catch((err) => logOnce("sound: the browser refused to play (" + err.name + ")"));
    },
    openUrl(url) {
      if (/^mailto:/i.test(url)) {
        window.location.href = url;
      } else if (/^https?:/i.test(url)) {
        window.open(url, "_blank", "noopener");
      } else {
        console.log("openUrl: not a web or mail link: " + url);
      }
    },
    log(line) {
      console.log(line);
    },
  };
})();

if ("serviceWorker" in navigator) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((err) => console.log("service worker: " + err));
  });
}
