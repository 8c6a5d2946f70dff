// The looks of the shell's kinds in the page, drawn like the app's QML kinds. Sizes, pivots,
// parts and states come from the app's kind table through the wasm side: an element arrives
// with its size, its parts as child elements (class p-NAME, placed) and data-state /
// data-label. A look adds what is drawn inside and may react to state, text and size
// (el._state, el._text, el._resized). style.css holds the colours and shapes.
"use strict";

const OrvaneLooks = (() => {
  const add = (parent, cls, text) => {
    const e = document.createElement("div");
    e.className = cls;
    if (text !== undefined) e.textContent = text;
    parent.appendChild(e);
    return e;
  };
  const state = (el) => parseInt(el.dataset.state || "1", 10);
  const label = (el) => el.dataset.label || "";

  // A chess piece from the font's chess glyphs: a shadow and a fill (the filled glyph) under an
  // ink (the outline glyph). Each piece look shows and colours these layers in the style sheet,
  // by the piece's state label.
  function piece(white, letter) {
    const index = "kqrbnp".indexOf(letter);
    const filled = String.fromCodePoint(0x265a + index);
    const outline = String.fromCodePoint(0x2654 + index);
    return (el) => {
      el.classList.add("piece", white ? "white" : "black");
      add(el, "glyph shadow", filled);
      add(el, "glyph fill", filled);
      add(el, "glyph ink", outline);
      el._resized = (w, h) => { el.style.fontSize = Math.min(w, h) * 0.88 + "px"; };
      el._resized(parseFloat(el.style.width), parseFloat(el.style.height));
    };
  }

  const overlay = (symbol, caption) => (el) => {
    add(el, "symbol" + (caption ? " raised" : ""), symbol);
    if (caption) el._caption = add(el, "caption", caption);
  };

  const menuButton = (labelText, cls) => (el) => {
    el.classList.add("menuButton");
    if (cls) el.classList.add(cls);
    add(el, "label", labelText);
  };
  const closeButton = (el) => {
    el.classList.add("closeButton");
    menuButton("\u2715")(el);
  };
  const caption = (panel, x, y, text) => {
    const c = add(panel, "caption", text);
    c.style.left = x + "px";
    c.style.top = y + "px";
    return c;
  };
  const parts = (el) => el._parts;

  const characterHue = (n) => (((n - 1) * 0.09) % 1) * 360;

  const looks = {
    whiteSquareMc: () => {},
    blackSquareMc: () => {},
    cursorDisplayer: () => {},
    effectedMc: (el) => add(el, "dot"),
    lastMoveMc: () => {},
    checkMc: (el) => add(el, "glow"),
    claimChoiceMc: (el) => {
      const t = add(el, "label", "");
      el._text = (s) => { t.textContent = s; };
    },
    boardOrderDisplayer: (el) => {
      const a = add(el, "box top");
      const b = add(el, "box bottom");
      const t = add(el, "words");
      el._state = (n) => {
        a.classList.toggle("dark", n !== 2);
        b.classList.toggle("dark", n === 2);
        t.textContent = n === 2 ? "black\nbelow" : "white\nbelow";
      };
      el._state(state(el));
    },
    moreGamesMc: (el) => {
      const t = add(el, "label", "More games");
      el._text = (s) => { t.textContent = s; };
    },
    autoButton: (el) => add(el, "label", "AUTO"),
    BG: () => {},
    PanelText: () => {},
    loadingMc: (el) => {
      const ring = add(el, "ring");
      for (let i = 0; i < 10; i++) {
        const d = add(ring, "dot");
        d.style.left = 60 - 6 + Math.cos((i * Math.PI) / 5) * 44 + "px";
        d.style.top = 60 - 6 + Math.sin((i * Math.PI) / 5) * 44 + "px";
        d.style.opacity = 0.2 + (0.8 * i) / 9;
      }
    },
    reOrient: (el) => {
      // The caption says that it turns the screen; the button's text.
      overlay("\u21bb", "\u00a0")(el);
      el._text = (t) => { el._caption.textContent = t; };
    },
    MenuBTN: overlay("\u2630"),
    PieceSwap: (el) => {
      // The caption is the look's, the button's text.
      overlay("\u265e", "\u00a0")(el);
      el._text = (t) => { el._caption.textContent = t; };
    },
    GameOptions: overlay("\u22ef"),
    UNDO_BTN: overlay("\u21b6"),
    HELP_BTN: overlay("?"),
    // Resign, draw, copy and paste: the action written in the round, a long word smaller.
    ActionButton: (el) => {
      const t = add(el, "label", "");
      el._text = (s) => {
        t.textContent = s;
        const longest = Math.max(0, ...s.split(/\s+/).map((w) => w.length));
        t.style.fontSize = longest > 7 ? "9px" : "11px";
      };
    },
    INFO_GAME: (el) => {
      const p = parts(el);
      const captions = { _close: "\u2715", _like: "Yes", _dislike: "No", _okBTN: "OK" };
      for (const [name, text] of Object.entries(captions)) if (p[name]) p[name]._caption.textContent = text;
      if (p._close) p._close.classList.add("round");
      // Long texts (a refused paste gives its reason) shrink to the largest size at which their
      // lines fit the text's box, judged from their length, since a hidden banner cannot be
      // measured.
      const box = p.infoText;
      if (box) {
        const t = add(box, "t");
        box._text = (s) => {
          t.textContent = s;
          const w = parseFloat(box.style.width) || 372;
          const h = parseFloat(box.style.height) || 44;
          let size = 24;
          while (size > 11 && Math.ceil((s.length * 0.62 * size) / w) * 1.2 * size > h) size--;
          t.style.fontSize = size + "px";
        };
      }
    },
    BannerButton: (el) => {
      el._caption = add(el, "label", "");
      el._text = (s) => { el._caption.textContent = s; };
    },
    CharactersIcons: (el) => {
      const t = add(el, "label");
      const labels = ["Basic", "Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick", "Flin", "Jeff", "Orvane"];
      el._state = (n) => {
        const full = n === labels.length;
        el.classList.toggle("full", full);
        el.style.background = full ? "" : `hsl(${characterHue(n)}, 45%, 45%)`;
        t.textContent = labels[Math.max(0, Math.min(labels.length, n) - 1)];
      };
      el._state(state(el));
    },
    ChessMatchInfo: (el) => {
      caption(el, 80, 15, "You").classList.add("clockCaption");
      caption(el, 80, 50, "CPU").classList.add("clockCaption");
    },
    newGameMc: (el) => {
      el.classList.add("menuPanel");
      const p = parts(el);
      caption(el, 30, 44, "Play as");
      caption(el, 40, 124, "Opponent");
      const side = (name, glyph, text, ink) => {
        const b = p[name];
        b.classList.add("sideButton");
        const g = add(b, "glyph", glyph);
        if (ink) g.style.color = ink;
        add(b, "label", text);
      };
      side("whiteSideBtn", "\u2654", "White");
      side("blackSideBtn", "\u265a", "Black");
      side("randomSideBtn", "\u2654\u265a", "Random", "#5a3a22");
      for (const [name, text] of [["computerSideBtn", "Computer"], ["humanSideBtn", "Human"]]) {
        p[name].classList.add("opponentButton");
        add(p[name], "label", text);
      }
      p.sideDisplayer.classList.add("marker");
      p.opponentDisplayer.classList.add("marker");
      menuButton("Start")(p.startBtn);
      closeButton(p.closeBtn);
      p.titleText.classList.add("title");
    },
    // Sound and Quick reply: the caption over the switch's state, in words (style.css writes
    // them from data-state, so that the button's text stays its name; a screen reader hears
    // the state as pressed or not) and in colour.
    ToggleButton: (el) => {
      el.classList.add("toggle");
      const c = add(el, "caption", "");
      add(el, "onOff");
      el._text = (s) => { c.textContent = s; };
    },
    sliderMC: () => {},
    sliderMask: () => {},
    pinMC: () => {},
    Cards: (el) => {
      const glyphs = ["\u265f", "\u265f", "\u265e", "\u265d", "\u265c", "\u265c", "\u265b", "\u265b", "\u265a", "\u265a", "\u265a"];
      const names = ["Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick", "Flin", "Jeff", "Orvane"];
      const face = add(el, "face");
      const g = add(face, "glyph");
      const t = add(el, "name");
      el._state = (n) => {
        const i = Math.max(0, Math.min(names.length, n) - 1);
        // The last card, the full-strength player, is dark with a gold edge.
        const full = i === names.length - 1;
        el.classList.toggle("full", full);
        el.style.background = full ? "" : `hsl(${((i * 0.1 + 0.02) % 1) * 360}, 42%, 42%)`;
        g.textContent = glyphs[i];
        t.textContent = names[i];
      };
      el._state(state(el));
    },
    CardPlayers: (el) => {
      el.classList.add("menuPanel");
      const p = parts(el);
      p.titleText.classList.add("title");
      menuButton("\u25c0", "round")(p.GoLeft);
      menuButton("\u25b6", "round")(p.GoRight);
      menuButton("Play")(p.Play_Btn);
      closeButton(p.closeBTN);
    },
    AchievementImg: (el) => {
      const t = add(el, "label");
      el._state = (n, l) => {
        el.classList.toggle("earned", l.length > 0);
        t.textContent = l.length > 0 ? l.charAt(0).toUpperCase() : "\u2605";
      };
      el._state(state(el), label(el));
    },
    RANK: () => {},
    NEXT_RANK: () => {},
    LoginButton: (el) => {
      const t = add(el, "label");
      el._state = (n) => {
        el.classList.toggle("connecting", n === 2);
        t.textContent = n === 2 ? "Connecting\u2026" : "Sign in";
      };
      el._state(state(el));
    },
    AchievementMENU: (el) => {
      el.classList.add("menuPanel");
      const p = parts(el);
      p.titleText.classList.add("title");
      menuButton("Start")(p.startBtn);
      closeButton(p.closeBtn);
    },
    ChessPuzzle: (el) => {
      el.classList.add("menuPanel");
      const p = parts(el);
      p.titleText.classList.add("title");
      const grid = add(el, "puzzleGrid");
      const men = { 1: "\u265a", 6: "\u2655", 9: "\u265f", 14: "\u2654" };
      for (let i = 0; i < 16; i++) {
        const c = add(grid, (i + Math.floor(i / 4)) % 2 === 0 ? "light" : "dark", men[i] || "");
        c.style.left = (i % 4) * 30 + "px";
        c.style.top = Math.floor(i / 4) * 30 + "px";
      }
      add(el, "puzzleText",
        "The computer plays both sides. Near the end three moves go back: find the finish yourself.");
      menuButton("Start")(p.startBtn);
    },
    NavArrow: (el) => {
      const t = add(el, "label");
      el._state = (n) => { t.textContent = n === 2 ? "\u276f" : "\u276e"; };
      el._state(state(el));
    },
  };
  for (const [white, side] of [[true, "white"], [false, "black"]]) {
    for (const [letter, name] of [["k", "King"], ["q", "Queen"], ["r", "Rook"], ["b", "Bishop"], ["n", "Knight"], ["p", "Pawn"]])
      looks[side + name + "Mc"] = piece(white, letter);
  }

  return {
    kinds: () => Object.keys(looks),
    draw(el) {
      const look = looks[el._kind];
      try {
        if (look) look(el);
      } catch (err) {
        console.log("look of '" + el._kind + "': " + err);
      }
    },
  };
})();
