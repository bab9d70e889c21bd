'use strict';
// Which of the page's keydowns are the browser's and which the editor's:
// decided here alone, at the keydown, so that the browser's default is kept
// or prevented at once, even while the editor still loads or is busy. The
// editor (device/web/dom_keys) maps every key it is given to the old
// keyboard's key and ignores the rest; tests/cases/page_keys.txt holds both
// to the same keys.
(function (root) {
  // The Ctrl+letter keys the editor binds (the Ctrl rows of its key table,
  // editor/key_tables.cpp): every other Ctrl+letter stays the browser's
  // (reload, find, the address bar, save page, bookmarks, history,
  // downloads).
  const editorCtrlLetters = ['C', 'P', 'V', 'X', 'Z', 'Y'];

  // The letter of a Ctrl+letter as the editor reads it: the letter the
  // layout types, or its place on layouts without Latin letters; '' for keys
  // off the letter rows.
  function ctrlLetter(k) {
    if (/^[A-Za-z]$/.test(k.key)) return k.key.toUpperCase();
    const place = /^Key([A-Z])$/.exec(k.code);
    return place ? place[1] : '';
  }

  // The browser's: the system's own combinations, F5 and up (reload, full
  // screen, the browser's tools) and Ctrl with anything but a letter the
  // editor binds (zoom, tabs). Ctrl with Alt is AltGr on some systems, which
  // types a character.
  function browserKeeps(k) {
    if (k.meta) return true;
    if (/^F([5-9]|[1-9][0-9])$/.test(k.key)) return true;
    return k.ctrl && !k.alt && !editorCtrlLetters.includes(ctrlLetter(k));
  }

  // Alt+Enter switches the page's full screen; it never reaches the editor.
  function fullscreenSwitch(k) {
    return k.alt && !k.ctrl && k.key === 'Enter';
  }

  // What the page does with a keydown: 'fullscreen', 'browser' (its default
  // kept) or 'editor' (its default prevented, the key queued for the editor).
  function keyGoesTo(k) {
    if (fullscreenSwitch(k)) return 'fullscreen';
    return browserKeeps(k) ? 'browser' : 'editor';
  }

  // A keydown as the editor takes it: the fields of its DomKey, by the same
  // names.
  function domKey(e) {
    return {
      code: e.code,
      key: e.key,
      shift: e.shiftKey,
      ctrl: e.ctrlKey,
      alt: e.altKey,
      meta: e.metaKey,
      altGraph: !!(e.getModifierState && e.getModifierState('AltGraph')),
    };
  }

  root.TessaroKeys = { keyGoesTo, domKey, editorCtrlLetters };
})(globalThis);
