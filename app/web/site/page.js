'use strict';
// The page's half of the web front end: the canvas, the keys and the
// pointer, the browser's storage, downloads and chosen files. The editor (tessaro.js, tessaro.wasm)
// calls Module.page, and takes what the page queued for it at its polls;
// only once it has ended does the page call it (tessaro_serve_requests).
(function () {
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const textScreen = document.getElementById('text-screen');
  const messages = document.getElementById('messages');
  const fileList = document.getElementById('files');
  const upload = document.getElementById('upload');
  const buffersGif = document.getElementById('buffers-gif');
  const picture = document.getElementById('picture');
  const lineNumbers = document.getElementById('line-numbers');
  document.getElementById('no-script').remove();

  let ended = false;
  // What the page asks of the editor waits here until the editor's next poll
  // takes it: the editor is never called into while it waits in a poll.
  // Keys and pointer events wait in one queue, in the order they came.
  const pendingInput = [];
  const pendingRequests = [];
  let request = null;
  // Files chosen whose reading and storing is under way.
  let choosing = 0;
  let keysTaken = false;
  // The page is being started again for a choice the pupil made and
  // confirmed: leaving it asks nothing more.
  let restarting = false;
  // The editor's first picture or text is shown: pointer events before it
  // would be placed on a screen the user has not seen.
  let shown = false;
  let waitingForKey = false;
  let wakeEditor = null;
  let idleWaiters = [];
  let storageFolder = null;
  // Whether the folder is kept in the browser's database: where it is not,
  // its files last only while the page is open, and are offered for download.
  let storageKept = false;
  let storageAllowed = true;
  let storageQueue = Promise.resolve();
  // Hidden, or being left: what is kept now may be the last chance.
  let leaving = false;
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  function say(text) {
    messages.textContent = text;
  }

  function settleIdle() {
    const idle = choosing === 0 &&
      (ended || (waitingForKey && pendingInput.length === 0 && pendingRequests.length === 0 && !request && !strokes.pending));
    if (!idle) return;
    const waiters = idleWaiters;
    idleWaiters = [];
    waiters.forEach((resolve) => resolve());
  }
  function wake() {
    waitingForKey = false;
    if (wakeEditor) wakeEditor();
  }
  // A request to the editor: resolves with its answer once a poll took it.
  const requestKinds = {
    storeFile: 1,
    storePicture: 2,
    shapePicture: 3,
    keepWork: 4,
    deleteFile: 5,
    buffersGif: 6,
    animationGif: 7,
    runProgram: 8,
  };
  function ask(kind, fields) {
    return new Promise((resolve) => {
      pendingRequests.push({ kind: requestKinds[kind], resolve, ...fields });
      if (ended) {
        Module._tessaro_serve_requests();
      } else {
        wake();
      }
    });
  }

  // ---- what the editor calls ----
  const page = {
    paint(pointer, width, height, x, y, w, h) {
      const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
      shown = true;
      resolveReady();
    },
    setMode(mode, width, height) {
      // A program's text screen comes as a picture, for the canvas.
      const text = mode === 0 && width === 0;
      textScreen.hidden = !text;
      canvas.hidden = text;
      if (text) fitTextScreen();
      if (!text && (canvas.width !== width || canvas.height !== height)) {
        canvas.width = width;
        canvas.height = height;
        layOutPicture();
      }
    },
    showText(lines) {
      textScreen.textContent = lines;
      fitTextScreen();
      shown = true;
      resolveReady();
    },
    waiting() {
      waitingForKey = true;
      settleIdle();
    },
    // The next key (keys.js's domKey) or pointer event ({pointer: true,
    // action, button, x, y, shift, ctrl, alt}) for the editor, or null.
    nextInput() {
      return pendingInput.shift() || null;
    },
    get request() {
      return request;
    },
    nextRequest() {
      request = pendingRequests.shift() || null;
      return request ? request.kind : 0;
    },
    requestDone(answer, picture, width, height) {
      if (picture) {
        const heap = Module.HEAPU8;
        answer.palette = heap.slice(picture, picture + 256 * 3);
        answer.pixels = heap.slice(picture + 256 * 3, picture + 256 * 3 + width * height);
        answer.width = width;
        answer.height = height;
      }
      const done = request;
      request = null;
      done.resolve(answer);
    },
    secondsToday() {
      const d = new Date();
      return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
    },
    // Until the next display frame or a key or pointer event, whichever
    // comes first; with untilKey only a key or pointer event ends it.
    wait(untilKey) {
      return new Promise((resolve) => {
        let done = false;
        const finish = () => {
          if (done) return;
          done = true;
          if (wakeEditor === finish) wakeEditor = null;
          resolve();
        };
        wakeEditor = finish;
        if (!untilKey) requestAnimationFrame(finish);
      });
    },
    openStorage(folder) {
      return openStorage(folder);
    },
    keepStorage() {
      return keepStorage();
    },
    keepStorageSoon,
    say,
    ended(status) {
      ended = true;
      titleHint.hidden = true;
      document.getElementById('ended').hidden = false;
      if (status !== 0 && !messages.textContent) say('The editor stopped.');
      settleIdle();
    },
  };

  // ---- the browser's storage ----
  // The folder is always there, so that saves can be listed and downloaded;
  // it is kept in the browser's database only where this tab may keep it
  // (one_tab.js) and the database opened.
  async function openStorage(folder) {
    const FS = Module.FS;
    FS.mkdir(folder);
    storageFolder = folder;
    let opened = 0;
    // Without IndexedDB the editor's storage would stop the editor at its first use.
    if (storageAllowed && window.indexedDB) {
      try {
        FS.mount(FS.filesystems.IDBFS, {}, folder);
        await syncStorage(true);
        takeBackCopiesKeptAtLeave();
        storageKept = true;
        opened = 1;
      } catch (e) {
        // The editor says so, once, in words; the reason is for the console.
        console.warn('The browser\'s storage cannot be used here: ' + e);
      }
    }
    showFiles();
    return opened;
  }
  // A page that is left (a reload, a closed tab) gets no time to finish a
  // write to the browser's database: the recovery copies, which the editor
  // has just written, are kept in localStorage at once as well, which is
  // written before the page goes, and put back at the next start when the
  // database missed them. They are the whole set at leaving, so a copy the
  // database still holds but the set lacks was discarded (by a save, say)
  // after the database's last write, and is taken out.
  const copiesKeptAtLeave = 'tessaro-recovery-copies';
  function recoveryCopyNames() {
    const folder = storageFolder + '/.recovery';
    try {
      return Module.FS.readdir(folder).filter((name) => name.endsWith('.copy')).map((name) => folder + '/' + name);
    } catch (e) {
      return [];
    }
  }
  function keepCopiesAtLeave() {
    if (!storageKept || lostSaid) return;
    try {
      const copies = {};
      for (const path of recoveryCopyNames()) {
        let text = '';
        Module.FS.readFile(path).forEach((byte) => { text += String.fromCharCode(byte); });
        copies[path] = btoa(text);
      }
      localStorage.setItem(copiesKeptAtLeave, JSON.stringify(copies));
    } catch (e) {
      // No localStorage here, or it is full: the database's copy stands.
      console.warn('The recovery copies could not be kept at leaving: ' + e);
    }
  }
  function takeBackCopiesKeptAtLeave() {
    let copies = null;
    try {
      copies = JSON.parse(localStorage.getItem(copiesKeptAtLeave) || 'null');
      localStorage.removeItem(copiesKeptAtLeave);
    } catch (e) {
      return;
    }
    if (!copies) return;
    const folder = storageFolder + '/.recovery';
    for (const path of recoveryCopyNames()) {
      if (!Object.prototype.hasOwnProperty.call(copies, path)) Module.FS.unlink(path);
    }
    for (const [path, base64] of Object.entries(copies)) {
      if (!path.startsWith(folder + '/') || path.includes('/', folder.length + 1)) continue;
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      try {
        Module.FS.mkdir(folder);
      } catch (e) { /* there already */ }
      Module.FS.writeFile(path, bytes);
    }
  }
  function syncStorage(populate) {
    return new Promise((resolve, reject) => {
      Module.FS.syncfs(populate, (error) => (error ? reject(error) : resolve()));
    });
  }
  // Writes the whole folder over the stored one, which deletes what this tab
  // lacks: only while this tab is the one that runs.
  async function storeFolder() {
    if (!(await tabs.mayWrite())) throw lostTab;
    await syncStorage(false);
  }
  // One sync after another: each takes the whole folder as it is then, in
  // one transaction of the browser's database, so a reload finds the last
  // save whole or the one before it whole.
  // The recovery copies, written at every change, go to the database a
  // second after the first change that is not kept yet, in the order of
  // the other writes, without holding the editor.
  let keepSoon = null;
  function keepStorageSoon() {
    if (keepSoon !== null) return;
    keepSoon = setTimeout(() => {
      keepSoon = null;
      keepStorage();
    }, 1000);
  }
  // A page being left cannot wait for the syncs before it: its sync starts at
  // once, and the database still takes the writes in the order they began.
  function keepStorage() {
    if (storageFolder === null) return Promise.resolve();
    const store = () => (storageKept ? storeFolder() : undefined);
    storageQueue = (leaving ? Promise.resolve().then(store) : storageQueue.then(store))
      .catch((e) => {
        if (e === lostTab) {
          sayLost();
        } else {
          say('The shapes could not be kept in the browser\'s storage (' + e + '). Download them.');
        }
      })
      .then(showFiles);
    return storageQueue;
  }

  // ---- the stored files, for download ----
  function storedNames() {
    if (storageFolder === null) return [];
    return Module.FS.readdir(storageFolder)
      .filter((name) => name !== '.' && name !== '..' && !name.startsWith('.'))
      .filter((name) => Module.FS.isFile(Module.FS.stat(storageFolder + '/' + name).mode))
      .sort();
  }
  function readStored(name) {
    try {
      return Module.FS.readFile(storageFolder + '/' + name);
    } catch (e) {
      return null;
    }
  }
  function download(name, blob) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  async function shapePictureBlob(base, scale) {
    const answer = await ask('shapePicture', { name: base, width: scale });
    if (answer.message) throw new Error(answer.message);
    const { width, height, palette, pixels } = answer;
    const image = new ImageData(width, height);
    for (let i = 0; i < width * height; i++) {
      const c = pixels[i] * 3;
      image.data.set([palette[c], palette[c + 1], palette[c + 2], 255], i * 4);
    }
    const drawn = document.createElement('canvas');
    drawn.width = width;
    drawn.height = height;
    drawn.getContext('2d').putImageData(image, 0, 0);
    return new Promise((resolve) => drawn.toBlob(resolve, 'image/png'));
  }
  // A GIF the editor encodes: of the painted buffers, or of the stored
  // animation of a name (NAME.VGA, NAME0.VGA, ...), 8 pixels a cell.
  // The keys go back to the editor afterwards, as after a deletion.
  async function downloadGif(kind, fields, fileName) {
    const answer = await ask(kind, fields);
    if (answer.message || !answer.file) {
      say(answer.message || 'The GIF could not be made.');
    } else {
      download(fileName, new Blob([answer.file], { type: 'image/gif' }));
    }
    canvas.focus();
  }
  buffersGif.addEventListener('click', () => downloadGif('buffersGif', {}, 'buffers.gif'));
  // The first numbered data file an M save of base writes after base.VGA.
  function firstFrameAfter(base) {
    return (base.length >= 8 ? base.slice(0, 7) : base).toUpperCase() + '0.VGA';
  }
  // A button beside a stored file: its class names what it does
  // (data-run, data-delete), and a click does it to that file.
  function fileButton(kind, text, title, name, act) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = kind;
    button.textContent = text;
    button.title = title;
    button.dataset[kind] = name;
    button.addEventListener('click', () => act(name));
    return button;
  }
  function showFiles() {
    fileList.textContent = '';
    const stored = storedNames();
    const storedUpper = new Set(stored.map((n) => n.toUpperCase()));
    for (const name of stored) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.download = name;
      link.dataset.name = name;
      link.addEventListener('click', (e) => {
        e.preventDefault();
        const bytes = readStored(name);
        if (bytes) download(name, new Blob([bytes], { type: 'application/octet-stream' }));
      });
      item.appendChild(link);
      if (name.toUpperCase().endsWith('.VGA')) {
        const base = name.slice(0, -4);
        const png = document.createElement('a');
        png.href = '#';
        png.textContent = '(PNG)';
        png.dataset.picture = base;
        png.addEventListener('click', async (e) => {
          e.preventDefault();
          try {
            download(base + '.png', await shapePictureBlob(base, 8));
          } catch (error) {
            say(error.message);
          }
        });
        item.append(' ', png);
        if (storedUpper.has(firstFrameAfter(base))) {
          const gif = document.createElement('a');
          gif.href = '#';
          gif.textContent = '(GIF)';
          gif.title = 'The frames ' + name + ', ' + firstFrameAfter(base) + ' ... as an animated GIF';
          gif.dataset.animation = base;
          gif.addEventListener('click', (e) => {
            e.preventDefault();
            downloadGif('animationGif', { name: base }, base + '.gif');
          });
          item.append(' ', gif);
        }
      }
      if (name.toUpperCase().endsWith('.BAS')) {
        item.append(' ', fileButton('run', 'Run', 'Run ' + name + ' here, as R does; Esc stops it', name, runStored));
      }
      item.append(' ', fileButton('delete', 'Delete', 'Delete ' + name + ' from this browser', name, deleteStored));
      fileList.appendChild(item);
    }
  }
  // The editor removes the file, at its next poll, when it is back to
  // editing (it refuses while a question of a save or load is open).
  async function deleteStored(name) {
    if (!confirm('Delete ' + name + '?')) {
      canvas.focus();
      return;
    }
    choosing++;
    try {
      const answer = await ask('deleteFile', { name });
      say(answer.message || name + ' is deleted.');
      await keepStorage();
    } finally {
      choosing--;
      settleIdle();
    }
    canvas.focus();
  }

  // The editor runs the program, from its next poll, when it is back to
  // editing (it refuses while a question is open); its keys then go to the
  // program, and the canvas keeps them.
  async function runStored(name) {
    const answer = await ask('runProgram', { name });
    if (answer.message) say(answer.message);
    canvas.focus();
  }

  // ---- files chosen or dropped ----
  async function decodePicture(file) {
    const bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const drawn = new OffscreenCanvas(bitmap.width, bitmap.height);
    const drawing = drawn.getContext('2d');
    drawing.drawImage(bitmap, 0, 0);
    return drawing.getImageData(0, 0, bitmap.width, bitmap.height);
  }
  async function choose(file) {
    choosing++;
    try {
      await storeChosen(file);
    } finally {
      choosing--;
      settleIdle();
    }
  }
  async function storeChosen(file) {
    let answer;
    if (/\.png$/i.test(file.name)) {
      let image;
      try {
        image = await decodePicture(file);
      } catch (e) {
        say(file.name + ' cannot be read as a picture.');
        return;
      }
      answer = await ask('storePicture', { name: file.name, bytes: image.data, width: image.width, height: image.height });
    } else {
      const bytes = new Uint8Array(await file.arrayBuffer());
      answer = await ask('storeFile', { name: file.name, bytes });
      if (answer.exists) {
        if (!confirm('Replace the stored ' + answer.exists + ' with the file chosen?')) return;
        answer = await ask('storeFile', { name: file.name, bytes, replace: true });
      }
    }
    say(answer.message);
    await keepStorage();
  }
  upload.addEventListener('change', async () => {
    const file = upload.files[0];
    upload.value = '';
    if (file) await choose(file);
    canvas.focus();
  });
  picture.addEventListener('dragover', (e) => e.preventDefault());
  picture.addEventListener('drop', (e) => {
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (file) choose(file);
  });

  // ---- keys ----
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    picture.requestFullscreen().then(() => {
      // Where the browser allows it, Esc reaches the editor in full screen
      // too (holding it leaves full screen).
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
    }, () => say('The browser refused full screen.'));
  }
  document.getElementById('fullscreen').addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });
  // Which keys are the browser's is keys.js's to say; the editor maps every
  // other key itself, and ignores those it has no use for.
  const { keyGoesTo, domKey } = window.TessaroKeys;
  document.addEventListener('keydown', (e) => {
    // Keys typed while the editor still loads wait for it, as typed ahead.
    if (e.isComposing || ended) return;
    if ((e.target instanceof HTMLInputElement || e.target instanceof HTMLButtonElement) &&
        (e.key === 'Enter' || e.key === ' ')) return;
    const key = domKey(e);
    const goesTo = keyGoesTo(key);
    if (goesTo === 'browser') return;
    e.preventDefault();
    if (goesTo === 'fullscreen') {
      if (!e.repeat) toggleFullscreen();
      return;
    }
    pendingInput.push(key);
    keyForTitle(key);
    keysTaken = true;
    wake();
  });
  window.addEventListener('beforeunload', (e) => {
    keepWorkNow();
    // Closing the tab (Ctrl+W) or leaving the page asks first, as the
    // editor's own quit does: what is not saved would be lost.
    if (keysTaken && !ended && !restarting) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
  // ---- the text screen's size ----
  // The text screens are 80 columns and 25 rows: the font is the largest
  // that fits them in the picture, so that no line of the exit screen is
  // cut, whatever the window's width.
  const measuring = document.createElement('canvas').getContext('2d');
  function fitTextScreen() {
    if (textScreen.hidden) return;
    const style = getComputedStyle(textScreen);
    const width = textScreen.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = textScreen.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    if (width <= 0 || height <= 0) return;
    measuring.font = '100px ' + style.fontFamily;
    const columnWidth = measuring.measureText('M'.repeat(80)).width / 80 / 100;
    const lineHeight = parseFloat(style.lineHeight) / parseFloat(style.fontSize) || 1.25;
    // A little room, as the browser rounds the glyphs' advance.
    const size = Math.min(width / (80 * columnWidth), height / (25 * lineHeight)) * 0.98;
    textScreen.style.fontSize = Math.floor(size * 10) / 10 + 'px';
  }
  new ResizeObserver(fitTextScreen).observe(picture);

  // ---- the picture's size ----
  // A whole number of screen pixels for each pixel of the mode's 4:3
  // picture (640 x 480, or 320 x 240 for the modes 320 wide), the largest
  // that fits, centred in full screen as the desktop's window letterboxes it,
  // so that every grid line is as wide as the next. Where not even one
  // screen pixel a picture pixel fits, the largest 4:3 box that does, but
  // never under half of 640 x 480 (the page scrolls then), and smoothed, so
  // that thin lines dim instead of dropping out. Beside the picture, where
  // the window leaves SIDE CSS pixels, the shapes and the upload (page.css).
  const stage = document.getElementById('stage');
  const PAD = 8;
  const GAP = 24;
  const SIDE = 280;
  // Below the picture: the title's hint, the messages and the storage line.
  const BELOW = 96;
  const SMALLEST = 320;
  function pictureSize(areaWidth, areaHeight, dpr, pictureWidth) {
    const width = pictureWidth;
    const height = (pictureWidth * 3) / 4;
    const deviceWidth = Math.floor(areaWidth * dpr + 1e-6);
    const deviceHeight = Math.floor(areaHeight * dpr + 1e-6);
    const scale = Math.floor(Math.min(deviceWidth / width, deviceHeight / height));
    if (scale >= 1) return { width: scale * width, height: scale * height, whole: true };
    const fits = Math.min(deviceWidth, Math.floor((deviceHeight * 4) / 3));
    const shrunk = Math.floor(Math.max(fits, Math.ceil(SMALLEST * dpr)) / 4) * 4;
    return { width: shrunk, height: (shrunk * 3) / 4, whole: false };
  }
  // The CSS length that starts at a whole screen pixel from `start`.
  const toScreenPixel = (start, dpr) => (Math.ceil(start * dpr - 0.01) - start * dpr) / dpr;
  function layOutPicture() {
    const dpr = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === picture;
    const view = full ? { width: picture.clientWidth, height: picture.clientHeight } :
      { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
    let areaWidth = view.width;
    let areaHeight = view.height;
    if (!full) {
      const beside = view.width - 2 * PAD - GAP - SIDE;
      areaWidth = beside >= SMALLEST ? beside : view.width - 2 * PAD;
      areaHeight = view.height - 2 * PAD - BELOW;
    }
    const size = pictureSize(areaWidth, areaHeight, dpr, canvas.width);
    const cssWidth = size.width / dpr;
    const cssHeight = size.height / dpr;
    canvas.classList.toggle('shrunk', !size.whole);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (full) {
      stage.style.width = picture.style.width = picture.style.height = picture.style.left = picture.style.top = '';
      canvas.style.left = Math.floor((view.width * dpr - size.width) / 2) / dpr + 'px';
      canvas.style.top = Math.floor((view.height * dpr - size.height) / 2) / dpr + 'px';
      return;
    }
    canvas.style.left = canvas.style.top = '0px';
    stage.style.width = picture.style.width = cssWidth + 'px';
    picture.style.height = cssHeight + 'px';
    // Centred in its column, the picture may start between two screen
    // pixels: it is moved to the next one, which shifts nothing else.
    picture.style.left = picture.style.top = '0px';
    const at = picture.getBoundingClientRect();
    picture.style.left = toScreenPixel(at.left + window.scrollX, dpr) + 'px';
    picture.style.top = toScreenPixel(at.top + window.scrollY, dpr) + 'px';
  }
  function watchScreenDensity() {
    const density = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    density.addEventListener('change', () => {
      layOutPicture();
      watchScreenDensity();
    }, { once: true });
  }
  watchScreenDensity();
  window.addEventListener('resize', layOutPicture);
  document.addEventListener('fullscreenchange', layOutPicture);
  // A scroll bar that comes or goes narrows the page without a resize.
  new ResizeObserver(layOutPicture).observe(document.documentElement);
  layOutPicture();

  // ---- the title's hint ----
  // The title screen is left with Enter alone, and its own hint is the
  // desktop's command line: the page says which key, beside it, until
  // Enter goes to the editor.
  const titleHint = document.getElementById('title-hint');
  titleHint.hidden = location.hash.replace(/^#/, '').split('&').includes('no-title');
  function keyForTitle(key) {
    if (key.key === 'Enter' && !key.ctrl && !key.alt) titleHint.hidden = true;
  }

  // ---- keeping the work when the page is hidden or left ----
  // The editor keeps its recovery copy at most every two seconds while
  // changes go on; a page hidden, reloaded or closed has it kept at once.
  // Hidden comes first when a tab is switched or closed, and leaves time
  // for the browser's storage to take the copy before the page goes.
  function keepWorkNow() {
    leaving = true;
    if (ended || pendingRequests.some((r) => r.kind === requestKinds.keepWork)) return;
    ask('keepWork', {});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepWorkNow();
    else leaving = false;
  });
  window.addEventListener('pagehide', () => {
    keepWorkNow();
    keepCopiesAtLeave();
  });

  // ---- the pointer ----
  // Mouse, pen and touch on the canvas, in the picture's own pixels, into
  // the queue the keys go to. The canvas keeps a pointer that pressed on it
  // (a drag past its edge goes on), takes touches for drawing, not
  // scrolling (page.css), and has no context menu: the right button erases.
  const { canvasArea, picturePoint, createStrokes, queuePointer } = window.TessaroPointer;
  // The modifiers held at the last pointer event: Shift, Ctrl and Alt choose
  // the pointer's shapes.
  let pointerModifiers = { shift: false, ctrl: false, alt: false };
  const holdModifiers = (e) => {
    pointerModifiers = { shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey };
  };
  const strokes = createStrokes((event) => {
    queuePointer(pendingInput, { ...event, ...pointerModifiers });
    if (event.action === 'press') keysTaken = true;
    wake();
  }, { set: (fn, ms) => setTimeout(fn, ms), clear: (timer) => clearTimeout(timer) });

  function strokeEvent(e, id, area) {
    const at = picturePoint(e.clientX, e.clientY, area, canvas.width, canvas.height);
    if (!at) return null;
    return { id, type: e.pointerType, button: e.button, buttons: e.buttons, clientX: e.clientX, clientY: e.clientY,
      x: at.x, y: at.y };
  }
  function takesPointer(e) {
    holdModifiers(e);
    return shown && !ended && !canvas.hidden;
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (!takesPointer(e)) return;
    // No text selection or dragging of the canvas; the keys stay with it.
    e.preventDefault();
    canvas.focus();
    const event = strokeEvent(e, e.pointerId, canvasArea(canvas));
    if (event && strokes.down(event)) canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!takesPointer(e)) return;
    const area = canvasArea(canvas);
    // While drawing, every position the browser saw since the last event,
    // so that a quick stroke follows the hand's path.
    const seen = strokes.drawing === e.pointerId && e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const one of seen.length > 0 ? seen : [e]) {
      const event = strokeEvent(one, e.pointerId, area);
      if (event) strokes.move(event);
    }
  });
  canvas.addEventListener('pointerup', (e) => {
    holdModifiers(e);
    const event = strokeEvent(e, e.pointerId, canvasArea(canvas));
    if (event) {
      strokes.up(event);
    } else {
      strokes.cancel(e.pointerId);
    }
    settleIdle();
  });
  for (const type of ['pointercancel', 'lostpointercapture']) {
    canvas.addEventListener(type, (e) => {
      strokes.cancel(e.pointerId);
      settleIdle();
    });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  document.getElementById('restart').addEventListener('click', () => location.reload());

  // ---- the form of NAME.BAS ----
  // The editor takes it at its start, so a change starts the page again, as
  // Start again does. What was typed since the last save would be lost with
  // the running editor (its quit keeps it in the recovery copy): that asks
  // first, as closing the tab does.
  const programForm = window.TessaroProgramForm;
  const localStore = () => window.localStorage;
  const form = programForm.startForm(location.hash, localStore);
  lineNumbers.checked = form.numbered;
  lineNumbers.addEventListener('change', async () => {
    const on = lineNumbers.checked;
    const question = (on ? 'Start the editor again with line numbers in NAME.BAS?' :
      'Start the editor again without line numbers in NAME.BAS?') +
      '\n\nWhat is not saved may be lost. To keep it, choose Cancel and save the shape (S) first,' +
      ' or quit the editor (Esc): it offers the shape back when it starts again.';
    if (keysTaken && !ended && !confirm(question)) {
      lineNumbers.checked = !on;
      canvas.focus();
      return;
    }
    restarting = true;
    lineNumbers.disabled = true;
    const hash = programForm.choose(location.hash, on, localStore);
    say(on ? 'Starting again with line numbers ...' : 'Starting again without line numbers ...');
    // A save on its way to the browser's storage is let finish first.
    await storageQueue;
    if (hash !== location.hash) {
      try {
        history.replaceState(history.state, '', location.href.split('#')[0] + hash);
      } catch (e) {
        location.hash = hash;
      }
    }
    location.reload();
  });

  // ---- the deferred part of the editor ----
  // tessaro.deferred.wasm holds the editor's code that neither the start nor
  // a pupil's first keys run (cmake/web.cmake says which). It is fetched and
  // compiled once the first frame is shown, so that the first call of one of
  // its functions (through the glue's placeholders, which cannot wait) only
  // has to instantiate it; a call before that compile has ended reads and
  // compiles the file there and then. The file is read by XMLHttpRequest,
  // which a page opened from the disk may use where it may not use fetch.
  const deferredFile = 'tessaro.deferred.wasm';
  let deferredModule = null;
  const deferredState = { compiled: false, calledEarly: false, loaded: false };
  function readDeferred(file, synchronous) {
    const request = new XMLHttpRequest();
    request.open('GET', file, !synchronous);
    // A synchronous request may not ask for bytes: each byte comes as the
    // low half of a character.
    if (synchronous) request.overrideMimeType('text/plain; charset=x-user-defined');
    else request.responseType = 'arraybuffer';
    const read = () => {
      if (request.status !== 200 && request.status !== 0) throw new Error(file + ': ' + request.status);
      if (!synchronous) return request.response;
      const text = request.responseText;
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return bytes;
    };
    if (synchronous) {
      request.send();
      return read();
    }
    return new Promise((resolve, reject) => {
      request.onload = () => { try { resolve(read()); } catch (e) { reject(e); } };
      request.onerror = () => reject(new Error(file + ' could not be read'));
      request.send();
    });
  }
  function compileDeferred() {
    readDeferred(deferredFile, false).then((bytes) => WebAssembly.compile(bytes)).then((module) => {
      deferredModule = deferredModule || module;
      deferredState.compiled = true;
    }, (e) => console.warn('the deferred part of the editor is read at its first use: ' + e));
  }
  function loadDeferred(file, imports) {
    if (!deferredModule) {
      deferredState.calledEarly = true;
      deferredModule = new WebAssembly.Module(readDeferred(file, true));
    }
    new WebAssembly.Instance(deferredModule, imports);
    deferredState.loaded = true;
  }

  // ---- for tests and scripts ----
  window.tessaro = {
    ready,
    idle: () => new Promise((resolve) => {
      idleWaiters.push(resolve);
      settleIdle();
    }),
    storedFiles: async () => { await storageQueue; return storedNames(); },
    readStored: async (name) => { await storageQueue; return readStored(name); },
    // The options the editor was started with: the address's, and gw-basic
    // where the remembered choice adds it.
    options: form.options,
    deferred: deferredState,
  };

  // ---- start ----
  // Asked, never awaited: Firefox asks the pupil, who may never answer, and
  // the editor starts meanwhile. What the answer means is said once it comes,
  // on a line of its own so that it hides none of the editor's messages.
  // Chromium answers no at every start for a site not installed or
  // bookmarked: the answer is said once, and again only when it changes
  // (the last one said is remembered in localStorage).
  const STORAGE_ANSWER_KEY = 'tessaro.storage-answer';
  function answerSaid(answer) {
    try {
      if (localStorage.getItem(STORAGE_ANSWER_KEY) === answer) return true;
      localStorage.setItem(STORAGE_ANSWER_KEY, answer);
    } catch (e) {
      // Nowhere to remember it: said at every start.
    }
    return false;
  }
  function askToKeepStorage() {
    if (!navigator.storage || !navigator.storage.persist) return;
    const line = document.createElement('p');
    line.id = 'storage-kept';
    line.setAttribute('role', 'status');
    messages.after(line);
    navigator.storage.persist().catch(() => false).then((kept) => {
      if (answerSaid(kept ? 'kept' : 'may-remove')) return;
      line.textContent = kept ? 'Your browser keeps the shapes stored here until you remove them.' :
        'Your browser may remove the shapes stored here when the disk runs low: download the ones you want to keep.';
    });
  }
  // Opened from the disk, a browser may refuse the page its own wasm file
  // (chromium does): the editor cannot start, and only a server mends that.
  function fromDisk() {
    return location.protocol === 'file:';
  }
  const howToServe = 'This page must be opened through a web server, not from the disk: in its folder run ' +
    'python3 -m http.server and open http://localhost:8000/';
  // After one visit the site's files are kept by service_worker.js, and the
  // page opens with no network. Browsers offer it only in a secure context
  // (https, or this machine by 127.0.0.1 or localhost); elsewhere the page
  // needs its server at every visit. Registered once the editor runs, so that
  // its copies do not slow the first start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || fromDisk()) return;
    navigator.serviceWorker.register('service_worker.js').catch((e) => console.warn('no offline copy: ' + e));
  }
  // From the disk chromium refuses the page every fetch, the wasm's too,
  // which then fails inside tessaro.js where no abort reports it: a fetch of
  // it is tried first, and where it fails the page says so instead.
  function loadableHere() {
    if (!fromDisk()) return Promise.resolve(true);
    return fetch('tessaro.wasm', { method: 'HEAD' }).then(() => true, () => false);
  }
  function start() {
    askToKeepStorage();
    ready.then(keepForOffline);
    ready.then(() => setTimeout(compileDeferred));
    window.Module = {
      page,
      arguments: [form.options],
      canvas,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onAbort: (what) => say(fromDisk() ? howToServe : 'The editor stopped: ' + what),
      loadSplitModule: loadDeferred,
    };
    const script = document.createElement('script');
    script.src = 'tessaro.js';
    script.onerror = () => say(fromDisk() ? howToServe : 'tessaro.js could not be loaded.');
    loadableHere().then((loadable) => (loadable ? document.body.appendChild(script) : say(howToServe)));
    canvas.focus();
  }
  // Two tabs of the editor would each keep their own copy of the stored
  // shapes and write it over the other's: only one runs (one_tab.js), and
  // one that has lost that place stores nothing more.
  let lostSaid = false;
  function sayLost() {
    if (lostSaid) return;
    lostSaid = true;
    say('Tessaro has started in another tab of this browser while this one was asleep: that tab now keeps ' +
      'the saved shapes, and this one stores nothing more. Download here what you want to keep.');
  }
  const lostTab = new Error('another tab keeps the stored shapes');
  const tabs = window.TessaroOneTab.forPage(window, sayLost);
  let refused = false;
  tabs.begin(() => {
    refused = true;
    say('Tessaro is open in another tab of this browser. Close that tab, then reload this one.');
  }).then(({ storage }) => {
    storageAllowed = storage;
    if (refused) say('');
    start();
  });
})();
