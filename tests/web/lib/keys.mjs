// One list of key tokens, in the headless key script's own syntax, becomes
// both the script for build/tesro2 --headless and the keys a person would
// press in the browser.

import { readFileSync } from 'node:fs';

const NAMED = {
  enter: 'Enter',
  esc: 'Escape',
  tab: 'Tab',
  backspace: 'Backspace',
  space: 'Space',
  up: 'ArrowUp',
  down: 'ArrowDown',
  left: 'ArrowLeft',
  right: 'ArrowRight',
  home: 'Home',
  end: 'End',
  pgup: 'PageUp',
  pgdn: 'PageDown',
  ins: 'Insert',
  del: 'Delete',
};
for (let n = 1; n <= 10; n++) NAMED[`f${n}`] = `F${n}`;

// The characters of a US keyboard typed with Shift down, and their keys.
const SHIFTED = { ':': 'Semicolon', '!': 'Digit1', '?': 'Slash', '_': 'Minus', '"': 'Quote' };

// The press (in Playwright's names) that types a single character as a
// person does: capitals and the shifted signs with Shift held.
function characterKey(ch) {
  if (ch === ' ') return 'Space';
  if (ch.length !== 1 || ch.charCodeAt(0) < 33 || ch.charCodeAt(0) > 126) {
    throw new Error(`no key types ${JSON.stringify(ch)}`);
  }
  if (/[A-Z]/.test(ch)) return `Shift+Key${ch}`;
  if (SHIFTED[ch]) return `Shift+${SHIFTED[ch]}`;
  return ch;
}

function namedKey(name) {
  const key = NAMED[name.toLowerCase()];
  if (key) return key;
  throw new Error(`unknown key name ${JSON.stringify(name)}`);
}

// The presses one token stands for, e.g. 'Shift+ArrowRight', 'Control+c'.
export function presses(token) {
  if (token.length >= 2 && token.startsWith('"') && token.endsWith('"')) {
    return [...token.slice(1, -1)].map(characterKey);
  }
  if (TIMED.test(token) || POINTER_STEP.test(token)) {
    throw new Error(`${token} has no key in the browser`);
  }
  const ctrl = /^ctrl\+([a-z])$/i.exec(token);
  if (ctrl) return [`Control+${ctrl[1].toLowerCase()}`];
  const shift = /^shift\+(.+)$/i.exec(token);
  if (shift) {
    const inner = shift[1];
    if (inner.length !== 1) return [`Shift+${namedKey(inner)}`];
    const key = characterKey(inner);
    return [key.startsWith('Shift+') ? key : `Shift+${key}`];
  }
  if (token.length === 1) return [characterKey(token)];
  return [namedKey(token)];
}

const TIMED = /^(idle|wait|shot):/i;
// The pointer steps of a key script; the tests make them in the browser with
// the mouse or a finger, not as keys (lib/pointer.mjs), with the modifier
// keys the step holds before it.
export const POINTER_STEP = /^((shift|ctrl|alt)\+)*(press|rightpress|move|release|rightrelease):-?\d+,-?\d+$/i;

// The key script of a token list, one token a line so that a refusal names
// it. Every key must have its browser counterpart; idle:, wait: and shot:
// are the headless editor's alone.
export function keyScript(tokens) {
  for (const t of tokens) if (!TIMED.test(t) && !POINTER_STEP.test(t)) presses(t);
  return tokens.join('\n') + '\n';
}

// Reads a key script file into its tokens: blanks separate them, '#' starts a
// comment outside quotes. Tokens the browser has no counterpart for (idle:,
// wait:, shot:) are left out when dropTimed is set.
export function readKeyScript(path, { dropTimed = false } = {}) {
  const text = readFileSync(path, 'utf8');
  const tokens = [];
  for (const line of text.split('\n')) {
    let i = 0;
    while (i < line.length) {
      if (/\s/.test(line[i])) { i++; continue; }
      if (line[i] === '#') break;
      let j = i;
      if (line[i] === '"') {
        j = line.indexOf('"', i + 1);
        if (j < 0) throw new Error(`${path}: unterminated quote`);
        j++;
      } else {
        while (j < line.length && !/\s/.test(line[j])) j++;
      }
      tokens.push(line.slice(i, j));
      i = j;
    }
  }
  return dropTimed ? tokens.filter((t) => !TIMED.test(t)) : tokens;
}
