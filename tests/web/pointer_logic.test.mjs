// The page's pointer logic without a browser: page points to picture pixels
// under every kind of scaling and letter-box, and the strokes that mouse,
// pen and touch events make, with the long press on a clock of the test's.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { repoDir } from './lib/paths.mjs';
import { readCaseTable } from './lib/case_table.mjs';

function loadPointer() {
  const sandbox = {};
  vm.runInNewContext(readFileSync(resolve(repoDir, 'app/web/site/pointer.js'), 'utf8'), sandbox);
  return sandbox.TessaroPointer;
}
const P = loadPointer();

// The last page point (in steps of 1/dpr, as a screen of that density gives
// them) that lies in picture pixel n, for an axis drawn from `start` over
// `size` CSS pixels with `count` picture pixels.
function lastPointIn(n, start, size, count, dpr) {
  return (Math.ceil(dpr * (start + ((n + 1) * size) / count)) - 1) / dpr;
}

test('the last screen pixel of a picture pixel maps to it, the next one to the next pixel', () => {
  // Canvas sizes of the modes, drawn at the page's scales: smaller, equal,
  // larger, odd sizes, fractional origins (a centred picture) and densities.
  const layouts = [
    { picture: [640, 480], rect: { left: 0, top: 0, width: 640, height: 480 } },
    { picture: [640, 480], rect: { left: 8, top: 8, width: 1264, height: 948 } },
    { picture: [640, 480], rect: { left: 12.5, top: 3.25, width: 373.34375, height: 280 } },
    { picture: [320, 200], rect: { left: 100.015625, top: 0, width: 1000, height: 750 } },
    { picture: [640, 350], rect: { left: 0, top: 0, width: 1897, height: 1423 } },
    { picture: [640, 200], rect: { left: 33, top: 41, width: 211, height: 158.25 } },
  ];
  for (const { picture: [w, h], rect } of layouts) {
    for (const dpr of [1, 1.25, 2, 3]) {
      // Smaller than a screen pixel, not every picture pixel has one to point with.
      if (rect.width * dpr < w || rect.height * dpr < h) continue;
      for (const n of [0, 1, 13, 213, Math.floor(w / 3), w - 2]) {
        const m = Math.min(n, h - 2);
        const x = lastPointIn(n, rect.left, rect.width, w, dpr);
        const y = lastPointIn(m, rect.top, rect.height, h, dpr);
        const what = `pixel (${n},${m}) of ${w} x ${h} drawn at ${JSON.stringify(rect)}, density ${dpr}`;
        assert.deepEqual({ ...P.picturePoint(x, y, rect, w, h) }, { x: n, y: m }, `the last point of ${what}`);
        assert.deepEqual({ ...P.picturePoint(x + 1 / dpr, y + 1 / dpr, rect, w, h) }, { x: n + 1, y: m + 1 },
          `the point after ${what}`);
      }
    }
  }
});

test('points outside the picture are counted on past its edges, up to a far bound', () => {
  const rect = { left: 100, top: 50, width: 1280, height: 960 };  // two CSS pixels a picture pixel
  const cases = [
    [[99.5, 49.5], { x: -1, y: -1 }],
    [[100, 50], { x: 0, y: 0 }],
    [[0, 1010], { x: -50, y: 480 }],
    [[1380, 1009.9], { x: 640, y: 479 }],
    [[-1e9, 1e12], { x: -P.FARTHEST, y: P.FARTHEST }],
  ];
  for (const [[cx, cy], want] of cases) {
    assert.deepEqual({ ...P.picturePoint(cx, cy, rect, 640, 480) }, want, `page point (${cx},${cy})`);
  }
  // A hidden canvas (no size) or a point that is no number places nothing.
  assert.equal(P.picturePoint(10, 10, { left: 0, top: 0, width: 0, height: 0 }, 640, 480), null);
  assert.equal(P.picturePoint(NaN, 10, rect, 640, 480), null);
  assert.equal(P.picturePoint(10, 10, rect, 0, 0), null);
});

test('object-fit letter-boxes and object-position moves the drawn picture within the content box', () => {
  const box = { left: 10, top: 20, width: 1000, height: 500 };
  const centre = [P.positionPart('50%'), P.positionPart('50%')];
  const cases = [
    ['fill', centre, { left: 10, top: 20, width: 1000, height: 500 }],
    // 640 x 480 in a wide box: the height rules, bars left and right.
    ['contain', centre, { left: 10 + (1000 - 2000 / 3) / 2, top: 20, width: 2000 / 3, height: 500 }],
    ['cover', centre, { left: 10, top: 20 + (500 - 750) / 2, width: 1000, height: 750 }],
    ['none', [P.positionPart('0%'), P.positionPart('100%')], { left: 10, top: 20 + 500 - 480, width: 640, height: 480 }],
    // Not grown past its own size, placed by pixels from the box's corner.
    ['scale-down', [P.positionPart('12px'), P.positionPart('5px')], { left: 22, top: 25, width: 640, height: 480 }],
    ['scale-down', centre, { left: 210, top: 20, width: 600, height: 450 }, { ...box, height: 450 }],
  ];
  for (const [fit, position, want, content = box] of cases) {
    const got = P.drawnRect(content, fit, position, 640, 480);
    for (const k of ['left', 'top', 'width', 'height']) {
      assert.ok(Math.abs(got[k] - want[k]) < 1e-9, `${fit}: ${k} is ${got[k]}, not ${want[k]}`);
    }
  }
  // Beside a letter-boxed picture, the bar maps past the picture's edge.
  const drawn = P.drawnRect(box, 'contain', centre, 640, 480);
  assert.equal(P.picturePoint(11, 270, drawn, 640, 480).x < 0, true, 'the left bar');
  assert.equal(P.picturePoint(drawn.left, 270, drawn, 640, 480).x, 0, 'the picture\'s first column');
  // A positioned value the page cannot read stands for the centre.
  assert.deepEqual({ ...P.positionPart('calc(10% + 3px)') }, { fraction: 0.5, px: 0 });
});

// A recorder of what the strokes emit, on a clock the test moves.
function strokesOnClock() {
  let now = 0;
  let timers = [];
  const emitted = [];
  const strokes = P.createStrokes((e) => emitted.push(e.plain ? `plain ${e.x},${e.y}` : `${e.action} ${e.button} ${e.x},${e.y}`), {
    set: (fn, ms) => {
      const t = { at: now + ms, fn };
      timers.push(t);
      return t;
    },
    clear: (t) => {
      timers = timers.filter((x) => x !== t);
    },
  });
  return {
    strokes,
    emitted,
    advance(ms) {
      now += ms;
      const due = timers.filter((t) => t.at <= now);
      timers = timers.filter((t) => t.at > now);
      due.forEach((t) => t.fn());
    },
  };
}

// Picture pixel = CSS pixel here, so that the slop reads in picture pixels.
const touch = (id, x, y) => ({ id, type: 'touch', button: 0, buttons: 1, clientX: x, clientY: y, x, y });
const mouse = (button, buttons, x, y) => ({ id: 1, type: 'mouse', button, buttons, clientX: x, clientY: y, x, y });

test('a touch: a tap paints at its start, a long press erases, a move before it paints', () => {
  const { SLOP, LONG_PRESS_MS } = P;
  const cases = [
    {
      name: 'a tap with jitter within the slop',
      steps: (s, c) => {
        s.down(touch(5, 100, 100));
        s.move(touch(5, 100 + SLOP, 100));
        c.advance(LONG_PRESS_MS - 1);
        s.up(touch(5, 103, 101));
      },
      want: ['press left 100,100', 'release left 100,100'],
    },
    {
      name: 'a long press, then a drag and the lift',
      steps: (s, c) => {
        s.down(touch(5, 100, 100));
        s.move(touch(5, 102, 102));
        c.advance(LONG_PRESS_MS);
        s.move(touch(5, 104, 100));
        s.move(touch(5, 140, 100));
        s.up(touch(5, 150, 100));
      },
      want: ['press right 100,100', 'move right 104,100', 'move right 140,100', 'move right 150,100', 'release right 150,100'],
    },
    {
      name: 'a move past the slop before the long press',
      steps: (s, c) => {
        s.down(touch(5, 100, 100));
        c.advance(LONG_PRESS_MS - 100);
        s.move(touch(5, 100 + SLOP, 101));
        c.advance(200);  // the long press has no say any more
        s.move(touch(5, 130, 101));
        s.up(touch(5, 130, 101));
      },
      want: ['press left 100,100', `move left ${100 + SLOP},101`, 'move left 130,101', 'release left 130,101'],
    },
    {
      name: 'a second finger while the first draws, and after it lifted',
      steps: (s, c) => {
        s.down(touch(5, 100, 100));
        s.down(touch(6, 300, 300));
        s.move(touch(6, 350, 300));
        c.advance(LONG_PRESS_MS);
        s.up(touch(6, 350, 300));
        s.up(touch(5, 100, 100));
        s.down(touch(6, 200, 200));
        s.up(touch(6, 200, 200));
      },
      want: ['press right 100,100', 'release right 100,100', 'press left 200,200', 'release left 200,200'],
    },
    {
      name: 'a touch the browser takes before the long press, and one after',
      steps: (s, c) => {
        s.down(touch(5, 100, 100));
        s.cancel(5);
        c.advance(LONG_PRESS_MS);
        s.down(touch(7, 10, 10));
        c.advance(LONG_PRESS_MS);
        s.move(touch(7, 20, 10));
        s.cancel(7);
      },
      want: ['press right 10,10', 'move right 20,10', 'release right 20,10'],
    },
  ];
  for (const { name, steps, want } of cases) {
    const clock = strokesOnClock();
    steps(clock.strokes, clock);
    assert.deepEqual(clock.emitted, want, name);
    assert.equal(clock.strokes.drawing, null, `${name}: no stroke left open`);
  }
});

test('the long press is pending until it is decided', () => {
  const clock = strokesOnClock();
  clock.strokes.down(touch(1, 5, 5));
  assert.equal(clock.strokes.pending, true);
  assert.deepEqual(clock.emitted, [], 'nothing is sent while a touch waits');
  clock.advance(P.LONG_PRESS_MS);
  assert.equal(clock.strokes.pending, false);
  assert.deepEqual(clock.emitted, ['press right 5,5']);
});

test('mouse and pen: buttons, chords, moves within a pixel and plain moves', () => {
  const cases = [
    {
      name: 'a left drag, moves inside one picture pixel passed once',
      steps: (s) => {
        s.down(mouse(0, 1, 10, 10));
        s.move(mouse(-1, 1, 10, 10));
        s.move(mouse(-1, 1, 11, 10));
        s.move(mouse(-1, 1, 11, 10));
        s.up(mouse(0, 0, 11, 10));
      },
      want: ['press left 10,10', 'move left 11,10', 'release left 11,10'],
    },
    {
      name: 'the right button erases; a release past the last move moves there first',
      steps: (s) => {
        s.down(mouse(2, 2, 10, 10));
        s.up(mouse(2, 0, -30, 700));
      },
      want: ['press right 10,10', 'move right -30,700', 'release right -30,700'],
    },
    {
      name: 'a pen\'s eraser erases, its barrel button too',
      steps: (s) => {
        s.down({ ...mouse(5, 32, 1, 1), type: 'pen' });
        s.up({ ...mouse(5, 0, 1, 1), type: 'pen' });
        s.down({ ...mouse(2, 2, 3, 3), type: 'pen' });
        s.up({ ...mouse(2, 0, 3, 3), type: 'pen' });
      },
      want: ['press right 1,1', 'release right 1,1', 'press right 3,3', 'release right 3,3'],
    },
    {
      name: 'the middle button draws nothing, nor do its moves as a stroke',
      steps: (s) => {
        s.down(mouse(1, 4, 10, 10));
        s.up(mouse(1, 0, 10, 10));
      },
      want: [],
    },
    {
      name: 'the right button pressed during a left drag is ignored; the left one let go ends the stroke',
      steps: (s) => {
        s.down(mouse(0, 1, 10, 10));
        s.move(mouse(2, 3, 12, 10));
        s.move(mouse(0, 2, 13, 10));
        s.move(mouse(-1, 2, 14, 10));
        s.up(mouse(2, 0, 14, 10));
      },
      want: ['press left 10,10', 'move left 12,10', 'move left 13,10', 'release left 13,10', 'plain 14,10'],
    },
    {
      name: 'hover moves are plain, each new pixel once; a touch never hovers',
      steps: (s) => {
        s.move(mouse(-1, 0, 1, 1));
        s.move(mouse(-1, 0, 1, 1));
        s.move(mouse(-1, 0, 2, 1));
        s.move(touch(9, 4, 4));
        s.down(mouse(0, 1, 2, 1));
        s.up(mouse(0, 0, 2, 1));
        s.move(mouse(-1, 0, 2, 1));
      },
      want: ['plain 1,1', 'plain 2,1', 'press left 2,1', 'release left 2,1', 'plain 2,1'],
    },
    {
      name: 'a touch during a mouse stroke is ignored',
      steps: (s, c) => {
        s.down(mouse(0, 1, 10, 10));
        s.down(touch(4, 50, 50));
        c.advance(P.LONG_PRESS_MS);
        s.up(touch(4, 50, 50));
        s.up(mouse(0, 0, 10, 10));
      },
      want: ['press left 10,10', 'release left 10,10'],
    },
  ];
  for (const { name, steps, want } of cases) {
    const clock = strokesOnClock();
    steps(clock.strokes, clock);
    assert.deepEqual(clock.emitted, want, name);
  }
});

test('the queue keeps keys and strokes in order and folds plain moves waiting last', () => {
  const queue = [];
  const key = { code: 'KeyA', key: 'a', mods: 0 };
  const plain = (x) => ({ action: 'move', button: 'left', x, y: 0, plain: true });
  P.queuePointer(queue, plain(1));
  P.queuePointer(queue, plain(2));
  queue.push(key);
  P.queuePointer(queue, plain(3));
  P.queuePointer(queue, { action: 'press', button: 'left', x: 4, y: 0 });
  P.queuePointer(queue, { action: 'move', button: 'left', x: 5, y: 0 });
  P.queuePointer(queue, { action: 'move', button: 'left', x: 6, y: 0 });
  P.queuePointer(queue, plain(7));
  P.queuePointer(queue, plain(8));
  const shown = queue.map((q) => (q.pointer ? `${q.plain ? 'plain' : q.action} ${q.x}` : q.key));
  assert.deepEqual(shown, ['plain 2', 'a', 'plain 3', 'press 4', 'move 5', 'move 6', 'plain 8']);
});

// The cases the window's own pointer is held to as well (device/sdl's
// pointer_mapping_tests.cpp and touch_press_tests.cpp): the page point and
// the rectangle the canvas is drawn into stand for the window pixel and its
// letter-box.
test('the picture pixels the window and the page share', () => {
  const numbers = (text) => text.split(' ').map(Number);
  for (const { line, fields } of readCaseTable('picture_pixels.txt')) {
    assert.equal(fields.length, 6, `picture_pixels.txt line ${line}`);
    const [what, , box, picture, point, pixel] = fields;
    const [left, top, width, height] = numbers(box);
    const [w, h] = numbers(picture);
    const [x, y] = numbers(point);
    const got = P.picturePoint(x, y, { left, top, width, height }, w, h);
    const want = pixel === 'none' ? null : (([px, py]) => ({ x: px, y: py }))(numbers(pixel));
    assert.deepEqual(got && { ...got }, want, `${what} (line ${line})`);
  }
});

test('the touches the window and the page share', () => {
  for (const { line, fields } of readCaseTable('touch_presses.txt')) {
    assert.equal(fields.length, 4, `touch_presses.txt line ${line}`);
    const [what, steps, window, page] = fields;
    const queued = [];
    let now = 0;
    let timers = [];
    const strokes = P.createStrokes((e) => {
      const side = e.action !== 'move' && e.button === 'right' ? 'right' : '';
      queued.push(`${side}${e.action}:${e.x},${e.y}`);
    }, {
      set: (fn, ms) => {
        const t = { at: now + ms, fn };
        timers.push(t);
        return t;
      },
      clear: (t) => {
        timers = timers.filter((x) => x !== t);
      },
    });
    for (const step of steps.split(' ')) {
      const m = /^(down|move|up|poll|cancel)@(\d+)(?::(-?\d+),(-?\d+))?$/.exec(step);
      assert.ok(m, `line ${line}: no step ${step}`);
      // The page's clock runs on to the step, its long press timer with it.
      now = Number(m[2]);
      const due = timers.filter((t) => t.at <= now);
      timers = timers.filter((t) => t.at > now);
      due.forEach((t) => t.fn());
      const at = m[3] === undefined ? null : touch(1, Number(m[3]), Number(m[4]));
      if (m[1] === 'down') strokes.down(at);
      if (m[1] === 'move') strokes.move(at);
      if (m[1] === 'up') strokes.up(at);
      if (m[1] === 'cancel') strokes.cancel(1);
    }
    assert.equal(queued.length > 0 ? queued.join(' ') : '-', page === 'same' ? window : page, `${what} (line ${line})`);
  }
});
