'use strict';
// The pointer on the page's canvas: where a mouse, a pen or a finger is in
// the picture's own pixels, and the presses, moves and releases the editor
// gets from it. Nothing here touches the page except canvasArea, so that the
// rest runs (and is tested) anywhere; page.js feeds it the canvas's events.
(function (root) {
  // The farthest a position is passed on, past either edge: far beyond any
  // screen, small enough for the editor's arithmetic on it.
  const FARTHEST = 32767;
  // A touch held this long without moving more than SLOP CSS pixels erases.
  const LONG_PRESS_MS = 500;
  const SLOP = 8;
  // In picture pixels: far below the smallest step between two screen pixels.
  const EDGE = 1e-6;

  // The rectangle, in the page's CSS pixels, that the canvas's pixels are
  // drawn into: its content box, and within it what CSS object-fit and
  // object-position leave of it (a letter-box). content: {left, top, width,
  // height}; natural: the picture's size in CSS pixels before any CSS
  // transform (its width and height attributes) times the transform's scale;
  // position: [x, y], each {fraction, px}.
  function drawnRect(content, fit, position, pictureWidth, pictureHeight, scale = { x: 1, y: 1 }) {
    const naturalWidth = pictureWidth * scale.x;
    const naturalHeight = pictureHeight * scale.y;
    let width = content.width;
    let height = content.height;
    if (fit === 'contain' || fit === 'cover' || fit === 'none' || fit === 'scale-down') {
      const ratioX = content.width / naturalWidth;
      const ratioY = content.height / naturalHeight;
      let ratio = fit === 'cover' ? Math.max(ratioX, ratioY) : Math.min(ratioX, ratioY);
      if (fit === 'none') ratio = 1;
      if (fit === 'scale-down') ratio = Math.min(1, ratio);
      width = naturalWidth * ratio;
      height = naturalHeight * ratio;
    }
    const [px, py] = position || [{ fraction: 0.5, px: 0 }, { fraction: 0.5, px: 0 }];
    return {
      left: content.left + (content.width - width) * px.fraction + px.px * scale.x,
      top: content.top + (content.height - height) * py.fraction + py.px * scale.y,
      width,
      height,
    };
  }

  function toward(value) {
    return Math.max(-FARTHEST, Math.min(FARTHEST, value));
  }

  // The picture pixel under the page point (clientX, clientY): the pixel
  // whose square holds the point, counted on past the edges outside the
  // picture. Null when the picture is not shown (no size) or the point is
  // no number.
  function picturePoint(clientX, clientY, drawn, pictureWidth, pictureHeight) {
    if (!(drawn.width > 0 && drawn.height > 0 && pictureWidth > 0 && pictureHeight > 0)) return null;
    // A screen pixel that starts on a picture pixel's edge belongs to that
    // picture pixel even when its place in CSS pixels (n / devicePixelRatio)
    // is rounded a hair below the edge.
    const x = Math.floor(((clientX - drawn.left) * pictureWidth) / drawn.width + EDGE);
    const y = Math.floor(((clientY - drawn.top) * pictureHeight) / drawn.height + EDGE);
    if (!Number.isFinite(x) || !Number.isFinite(y)) return null;
    return { x: toward(x), y: toward(y) };
  }

  // One value of CSS object-position as the browser computes it: a
  // percentage or a length in pixels; anything else (calc) as the centre.
  function positionPart(text) {
    const m = /^(-?[\d.]+)(%|px)$/.exec(text || '');
    if (!m) return { fraction: 0.5, px: 0 };
    const n = Number(m[1]);
    return m[2] === '%' ? { fraction: n / 100, px: 0 } : { fraction: 0, px: n };
  }

  // The drawn rectangle of a canvas element as the page lays it out now:
  // its bounding rectangle (after zoom, full screen and transforms), less
  // its borders and padding, letter-boxed as its object-fit says.
  function canvasArea(canvas) {
    const rect = canvas.getBoundingClientRect();
    const style = getComputedStyle(canvas);
    const scale = {
      x: canvas.offsetWidth > 0 ? rect.width / canvas.offsetWidth : 1,
      y: canvas.offsetHeight > 0 ? rect.height / canvas.offsetHeight : 1,
    };
    const edge = (side) =>
      (parseFloat(style[`border${side}Width`]) || 0) + (parseFloat(style[`padding${side}`]) || 0);
    const content = {
      left: rect.left + edge('Left') * scale.x,
      top: rect.top + edge('Top') * scale.y,
      width: rect.width - (edge('Left') + edge('Right')) * scale.x,
      height: rect.height - (edge('Top') + edge('Bottom')) * scale.y,
    };
    const position = (style.objectPosition || '').split(/\s+/);
    return drawnRect(content, style.objectFit || 'fill', [positionPart(position[0]), positionPart(position[1])],
      canvas.width, canvas.height, scale);
  }

  // ---- strokes ----
  // Which button a press draws with: the main one paints, the secondary one
  // and a pen's eraser erase; others draw nothing.
  function buttonOf(domButton) {
    if (domButton === 0) return 'left';
    if (domButton === 2 || domButton === 5) return 'right';
    return null;
  }
  // The bit of PointerEvent.buttons that is set while the button is down.
  const BUTTON_BITS = { left: 1, right: 2 | 32 };

  // Turns the canvas's pointer events into the editor's presses, moves and
  // releases, through emit({action, button, x, y, plain}): one pointer at a
  // time draws (a second finger or the mouse during a touch is ignored);
  // a touch waits to see whether it is a long press (erase: the right
  // button at its start) or moves or lifts first (paint: the left button at
  // its start, then its moves). Moves within one picture pixel are passed
  // once; moves with no button down are `plain`. Each event given is
  // {id, type ('mouse', 'pen', 'touch'), button, buttons, clientX, clientY,
  // x, y}, x and y the picture pixel. timers: {set(fn, ms), clear(handle)}.
  function createStrokes(emit, timers) {
    let active = null;  // {id, button, last: {x, y}, pending, start, startClient, timer}
    let hover = null;   // the last plain move passed on

    function send(action, button, at, plain = false) {
      emit({ action, button, x: at.x, y: at.y, plain });
    }
    function begin(button) {
      const a = active;
      a.pending = false;
      a.button = button;
      a.last = a.start;
      send('press', button, a.start);
    }
    function moveTo(at) {
      const a = active;
      if (at.x === a.last.x && at.y === a.last.y) return;
      a.last = at;
      send('move', a.button, at);
    }
    // A move to where the pointer went up, if it went further, then the release.
    function end(at) {
      if (at) moveTo(at);
      const a = active;
      active = null;
      hover = null;
      send('release', a.button, a.last);
    }

    return {
      // A touch waits for its long press.
      get pending() {
        return active !== null && active.pending;
      },
      // The pointer that draws now, if any.
      get drawing() {
        return active !== null ? active.id : null;
      },
      down(e) {
        if (active !== null) return false;
        const start = { x: e.x, y: e.y };
        if (e.type === 'touch') {
          active = { id: e.id, pending: true, button: 'left', start, last: start,
            startClient: { x: e.clientX, y: e.clientY }, timer: null };
          const touch = active;
          touch.timer = timers.set(() => {
            if (active === touch && touch.pending) begin('right');
          }, LONG_PRESS_MS);
          return true;
        }
        const button = buttonOf(e.button);
        if (button === null) return false;
        active = { id: e.id, pending: false, button, start, last: start };
        begin(button);
        return true;
      },
      move(e) {
        const at = { x: e.x, y: e.y };
        if (active === null) {
          if (e.type === 'touch') return;
          if (hover && hover.x === at.x && hover.y === at.y) return;
          hover = at;
          send('move', 'left', at, true);
          return;
        }
        if (e.id !== active.id) return;
        if (active.pending) {
          const dx = e.clientX - active.startClient.x;
          const dy = e.clientY - active.startClient.y;
          if (dx * dx + dy * dy <= SLOP * SLOP) return;
          timers.clear(active.timer);
          begin('left');
        } else if (e.type !== 'touch' && e.buttons !== undefined && (e.buttons & BUTTON_BITS[active.button]) === 0) {
          // The stroke's button went up while another stays down.
          this.up(e);
          return;
        }
        moveTo(at);
      },
      up(e) {
        if (active === null || e.id !== active.id) return;
        if (active.pending) {
          // A tap: one cell at its start, whatever the finger's jitter.
          timers.clear(active.timer);
          begin('left');
          end(null);
          return;
        }
        end({ x: e.x, y: e.y });
      },
      // The browser took the pointer away (a system gesture, the canvas
      // hidden): a stroke under way ends where it was, a touch still
      // waiting draws nothing.
      cancel(id) {
        if (active === null || id !== active.id) return;
        if (active.pending) {
          timers.clear(active.timer);
          active = null;
          return;
        }
        end(null);
      },
    };
  }

  // Queues a pointer event after the page's keys and other pointer events:
  // a plain move replaces a plain move waiting last, so that a mouse moved
  // over the canvas while the editor is busy does not pile up.
  function queuePointer(queue, event) {
    const item = { pointer: true, action: event.action, button: event.button, x: event.x, y: event.y,
      plain: !!event.plain, shift: !!event.shift, ctrl: !!event.ctrl, alt: !!event.alt };
    const last = queue.length > 0 ? queue[queue.length - 1] : null;
    if (item.plain && last && last.pointer && last.plain) {
      queue[queue.length - 1] = item;
      return;
    }
    queue.push(item);
  }

  root.TessaroPointer = { FARTHEST, LONG_PRESS_MS, SLOP, drawnRect, picturePoint, positionPart, canvasArea,
    createStrokes, queuePointer };
})(globalThis);
