// The mouse and a finger on the page's canvas, each step also written as
// the headless key script's pointer step at the picture pixel meant, so that
// a test holds what the page made to a headless run of the same steps.

import { bidiOf } from './firefox_bidi.mjs';
import { browserName } from './paths.mjs';

// Where the grid's cells lie in the editor's screens, with the default grid
// of 25 x 25: cell x spans pixels left + (x - 1) * cell .. left + x * cell - 1.
export const GRID = {
  12: { left: 200, top: 72, cell: 14, cells: 25 },
  13: { left: 100, top: 30, cell: 6, cells: 25 },
};

// Null when the headless picture's grid lines are where GRID says, else
// what is not: the tests' places depend on it.
export function gridMismatch(picture, mode) {
  const { left, top, cell, cells } = GRID[mode];
  const at = (x, y) => picture.pixels[y * picture.width + x];
  for (let k = 0; k <= cells; k++) {
    if (at(left + k * cell, top + 1) !== 7) return `no grid line at x = ${left + k * cell}`;
    if (at(left + 1, top + k * cell) !== 7) return `no grid line at y = ${top + k * cell}`;
  }
  return null;
}

// The last pixel of cell (x, y) of the grid, the screen pixel of its
// bottom right corner.
export function lastPixelOf(mode, x, y) {
  const { left, top, cell } = GRID[mode];
  return { x: left + x * cell - 1, y: top + y * cell - 1 };
}

// The canvas as laid out now: its rectangle in CSS pixels, its picture's
// size and the screen's pixels per CSS pixel.
// Measured two frames after the call: the page lays the picture out again
// at the frame after a resize, not at once.
export function canvasLayout(page) {
  return page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pictureWidth: c.width,
      pictureHeight: c.height, dpr: devicePixelRatio, fullScreen: !!document.fullscreenElement };
  });
}

// The page point (CSS pixels) of the last screen pixel that starts inside
// picture pixel (x, y): on a screen of dpr pixels a CSS pixel, points come in
// steps of 1 / dpr.
export function lastScreenPoint(layout, x, y) {
  const last = (n, start, size, count) => (Math.ceil(layout.dpr * (start + ((n + 1) * size) / count)) - 1) / layout.dpr;
  return {
    x: last(x, layout.left, layout.width, layout.pictureWidth),
    y: last(y, layout.top, layout.height, layout.pictureHeight),
  };
}

// The page point at the middle of picture pixel (x, y), which may lie
// outside the canvas.
export function middleOf(layout, x, y) {
  return {
    x: layout.left + ((x + 0.5) * layout.width) / layout.pictureWidth,
    y: layout.top + ((y + 0.5) * layout.height) / layout.pictureHeight,
  };
}

// Strokes with the mouse, and their key script steps in `tokens`.
export class Mouse {
  constructor(page, tokens) {
    this.page = page;
    this.tokens = tokens;
    this.button = null;
  }

  // A click at page point `at`, which the test means to fall in picture pixel `pixel`.
  async clickAt(at, pixel, button = 'left') {
    await this.page.mouse.click(at.x, at.y, { button });
    const word = button === 'right' ? 'right' : '';
    this.tokens.push(`${word}press:${pixel.x},${pixel.y}`, `${word}release:${pixel.x},${pixel.y}`);
  }

  async press(layout, x, y, button = 'left') {
    const at = middleOf(layout, x, y);
    await this.page.mouse.move(at.x, at.y);
    await this.page.mouse.down({ button });
    this.button = button;
    this.last = { x, y };
    this.tokens.push(`${button === 'right' ? 'right' : ''}press:${x},${y}`);
  }

  async moveTo(layout, x, y) {
    const at = middleOf(layout, x, y);
    await this.page.mouse.move(at.x, at.y);
    this.last = { x, y };
    this.tokens.push(`move:${x},${y}`);
  }

  async release() {
    await this.page.mouse.up({ button: this.button });
    this.tokens.push(`${this.button === 'right' ? 'right' : ''}release:${this.last.x},${this.last.y}`);
    this.button = null;
  }
}

// Touches at the middles of picture pixels, through the DevTools protocol in
// chromium (the page's context needs hasTouch) and as WebDriver BiDi's touch
// pointers in Firefox; the steps they stand for are the test's to write, as
// a touch's meaning depends on its timing.
export class Fingers {
  static async on(context, page) {
    if (browserName === 'firefox') return new BidiFingers(await bidiOf(page));
    const fingers = new Fingers();
    fingers.cdp = await context.newCDPSession(page);
    return fingers;
  }

  // points: [{id, layout, x, y}], every finger on the glass after this step;
  // the browser makes one event of each finger that came, moved or went.
  send(type, points) {
    const touchPoints = points.map(({ id, layout, x, y }) => ({ id, ...middleOf(layout, x, y) }));
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  start(points) { return this.send('touchStart', points); }
  move(points) { return this.send('touchMove', points); }
  // Lifts the fingers not among those left.
  end(left = []) { return left.length > 0 ? this.send('touchMove', left) : this.send('touchEnd', []); }
}

// Each finger a BiDi pointer source of type touch, kept down between steps
// (the browser keeps a source's state until its actions are released). A
// step is two ticks: every finger on the glass moves to its point, then the
// new ones go down and the lifted ones up.
class BidiFingers {
  constructor(bidi) {
    this.bidi = bidi;
    this.down = new Set();
  }

  step(points) {
    const ids = new Set([...this.down, ...points.map((p) => p.id)]);
    const at = new Map(points.map(({ id, layout, x, y }) => [id, middleOf(layout, x, y)]));
    const pause = { type: 'pause', duration: 0 };
    const actions = [...ids].sort().map((id) => {
      const point = at.get(id);
      let ticks;
      if (!point) ticks = [pause, { type: 'pointerUp', button: 0 }];
      else if (this.down.has(id)) ticks = [{ type: 'pointerMove', x: point.x, y: point.y, duration: 0 }, pause];
      else ticks = [{ type: 'pointerMove', x: point.x, y: point.y, duration: 0 }, { type: 'pointerDown', button: 0 }];
      return { type: 'pointer', id: `finger-${id}`, parameters: { pointerType: 'touch' }, actions: ticks };
    });
    this.down = new Set(at.keys());
    return this.bidi.send('input.performActions', { actions });
  }
  start(points) { return this.step(points); }
  move(points) { return this.step(points); }
  end(left = []) { return this.step(left); }
}
