'use strict';
// Which form of NAME.BAS the page starts the editor with: numbered for
// GW-BASIC and PC-BASIC (the address's gw-basic, or the pupil's choice,
// remembered in the browser), or without numbers as QBasic reads it. Where
// the browser refuses its storage (turned off, some file:// or sandboxed
// pages) the address carries the choice instead, so that it still holds
// across the restart for the rest of the session. Nothing here touches the
// page, so that it runs (and is tested) anywhere; storage is a function
// giving the browser's localStorage, because merely reading that may throw.
(function (root) {
  const KEY = 'tessaro.lineNumbers';
  const OPTION = 'gw-basic';

  function optionsOf(hash) {
    return String(hash).replace(/^#/, '').split('&').filter((option) => option !== '');
  }
  function addressNumbers(hash) {
    return optionsOf(hash).includes(OPTION);
  }
  // The hash with gw-basic put in or taken out, every other option kept in
  // its order.
  function withNumbers(hash, on) {
    const options = optionsOf(hash).filter((option) => option !== OPTION);
    if (on) options.push(OPTION);
    return options.length > 0 ? '#' + options.join('&') : '';
  }

  // true or false as last chosen; null when nothing was chosen or the
  // storage cannot be read.
  function remembered(storage) {
    try {
      const value = storage().getItem(KEY);
      if (value === 'numbered') return true;
      if (value === 'unnumbered') return false;
      return null;
    } catch (e) {
      return null;
    }
  }
  // false when the browser would not keep it.
  function remember(storage, on) {
    try {
      storage().setItem(KEY, on ? 'numbered' : 'unnumbered');
      return true;
    } catch (e) {
      return false;
    }
  }

  // At the page's start: whether the editor numbers new files, and the
  // options it is started with (the address's, with gw-basic added when the
  // remembered choice asks for it). The address's gw-basic wins over a
  // remembered choice without numbers.
  function startForm(hash, storage) {
    const numbered = addressNumbers(hash) || remembered(storage) === true;
    return { numbered, options: numbered && !addressNumbers(hash) ? withNumbers(hash, true) : String(hash) };
  }

  // The pupil changed the choice to `on`: it is remembered, and the address
  // for the restart is given back. Without numbers the address must not ask
  // for them; with them, the address asks only where the browser keeps no
  // choice, so that an address copied elsewhere says no more than it did.
  function choose(hash, on, storage) {
    const kept = remember(storage, on);
    if (!on) return withNumbers(hash, false);
    return kept ? String(hash) : withNumbers(hash, true);
  }

  root.TessaroProgramForm = { KEY, OPTION, addressNumbers, withNumbers, remembered, remember, startForm, choose };
})(globalThis);
