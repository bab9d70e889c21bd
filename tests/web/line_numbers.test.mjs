// The page's choice of line numbers in NAME.BAS: the box starts the editor
// again with the form ticked, remembered in the browser, or carried by the
// address where the browser keeps nothing; unsaved work is asked about
// first, and a quit's recovery copy is offered after the change. Each saved
// NAME.BAS is byte for byte the headless editor's for the same keys and form.

import assert from 'node:assert/strict';
import { test, before, after } from 'node:test';
import { shapeL } from './cases.mjs';
import { EditorPage } from './lib/browser.mjs';
import { assertSameCanvas } from './lib/compare.mjs';
import { filesOf, freshDir, headlessRun } from './lib/headless.mjs';
import { assertNoPageErrors, startSuite } from './lib/suite.mjs';

let suite;
before(async () => {
  suite = await startSuite();
});
after(() => suite?.close());

const saveAs = (name) => ['S', 'Enter', `"${name}"`, 'Enter'];
const firstLine = (bytes) => bytes.toString('latin1').split(/\r?\n/)[0];

// NAME.BAS as the headless editor writes it after the keys, in the form asked for.
async function headlessProgram(keys, name, gwBasic) {
  const dir = freshDir('form');
  await headlessRun(keys, { dir, gwBasic });
  const bytes = filesOf(dir).get(`${name}.BAS`);
  assert.ok(bytes, `the headless editor wrote no ${name}.BAS`);
  assert.equal(/^10 /.test(firstLine(bytes)), gwBasic, `the headless editor's ${name}.BAS begins ${JSON.stringify(firstLine(bytes))}`);
  return bytes;
}

const box = (editor) => editor.page.locator('#line-numbers');

// What the page shows and started the editor with.
async function assertForm(editor, numbered, label) {
  assert.equal(await box(editor).isChecked(), numbered, `${label}: the box is ${numbered ? 'not ' : ''}ticked`);
  assert.equal(await box(editor).isDisabled(), false, `${label}: the box is disabled`);
  const options = await editor.page.evaluate(() => window.tessaro.options);
  assert.equal(options.replace(/^#/, '').split('&').includes('gw-basic'), numbered,
    `${label}: the editor was started with ${JSON.stringify(options)}`);
}

// Clicks the box. answer: 'none' when the page must restart without asking,
// 'ok' or 'cancel' for its question. Gives the questions the page asked.
async function clickBox(editor, answer) {
  const asked = [];
  const onDialog = (dialog) => {
    asked.push(`${dialog.type()}: ${dialog.message()}`);
    return answer === 'cancel' ? dialog.dismiss() : dialog.accept();
  };
  editor.page.on('dialog', onDialog);
  try {
    if (answer === 'cancel') {
      await box(editor).click();
      await editor.idle();
    } else {
      await Promise.all([editor.page.waitForEvent('load', { timeout: 10000 }), box(editor).click()]);
      await editor.waitReady();
      await editor.idle();
    }
  } finally {
    editor.page.off('dialog', onDialog);
  }
  assert.equal(asked.length, answer === 'none' ? 0 : 1, `the questions asked: ${JSON.stringify(asked)}`);
  if (asked.length) assert.match(asked[0], /^confirm: Start the editor again/);
  return asked;
}

async function storedProgram(editor, name) {
  const bytes = await editor.readStored(`${name}.BAS`);
  assert.ok(bytes, `the page stored no ${name}.BAS`);
  return bytes;
}

async function withPage(options, body) {
  const context = await suite.browser.newContext();
  try {
    if (options.init) await context.addInitScript(options.init);
    const editor = await EditorPage.open(context, suite.base, { mode: 12, ...options.address });
    await body(editor);
    assertNoPageErrors(editor);
  } finally {
    await context.close();
  }
}

test('ticked, a save is numbered and the choice outlives reloads; unticked, a new save is not', async () => {
  const ship = [...shapeL, ...saveAs('ship')];
  const plane = [...shapeL, 'Right', 'Enter', ...saveAs('plane')];
  const numbered = await headlessProgram(ship, 'SHIP', true);
  const unnumbered = await headlessProgram(plane, 'PLANE', false);

  await withPage({}, async (editor) => {
    await assertForm(editor, false, 'at first');
    // Nothing typed yet: nothing to lose, nothing asked.
    await clickBox(editor, 'none');
    await assertForm(editor, true, 'ticked');
    assert.equal(editor.page.url(), editor.address, 'the address changed though the browser keeps the choice');
    await editor.reload();
    await assertForm(editor, true, 'ticked, after a reload');

    await editor.play(ship);
    const shipBas = await storedProgram(editor, 'SHIP');
    assert.match(firstLine(shipBas), /^10 /, 'the first line of SHIP.BAS saved with the box ticked');
    assert.ok(shipBas.equals(numbered), 'SHIP.BAS differs from the headless editor\'s with --gw-basic');

    await clickBox(editor, 'ok');
    await assertForm(editor, false, 'unticked');
    await editor.play(plane);
    const planeBas = await storedProgram(editor, 'PLANE');
    assert.doesNotMatch(firstLine(planeBas), /^\d/, 'the first line of PLANE.BAS saved with the box unticked');
    assert.ok(planeBas.equals(unnumbered), 'PLANE.BAS differs from the headless editor\'s');
    assert.ok((await storedProgram(editor, 'SHIP')).equals(numbered), 'SHIP.BAS changed with the choice');

    await editor.page.goto('about:blank');
    await editor.goto(suite.base, { mode: 12 });
    await assertForm(editor, false, 'unticked, the page opened again');
  });
});

test('unsaved work: Cancel leaves the editor as it was; after a quit the change asks nothing and the shape is offered back', async () => {
  const quit = ['Esc', 'Enter'];
  const drawn = await headlessRun(shapeL);
  const recoveryDir = freshDir('recovery'), dir = freshDir('files');
  await headlessRun([...shapeL, ...quit], { dir, recoveryDir });
  const offered = await headlessRun(['idle:1'], { dir, recoveryDir });
  await headlessRun(['Enter', ...saveAs('ship')], { dir, recoveryDir, gwBasic: true });
  const restoredShip = filesOf(dir).get('SHIP.BAS');
  assert.match(firstLine(restoredShip), /^10 /, 'the headless editor\'s SHIP.BAS of the shape put back');

  await withPage({}, async (editor) => {
    await editor.play(shapeL);
    await editor.page.evaluate(() => { window.samePage = true; });
    await clickBox(editor, 'cancel');
    assert.equal(await editor.page.evaluate(() => window.samePage), true, 'the page was started again');
    await assertForm(editor, false, 'after Cancel');
    assertSameCanvas(await editor.canvas(), drawn.picture, 'the shape after Cancel');

    // Keys still go to the editor after the box was clicked.
    await editor.play(quit.slice(0, 1));
    await editor.page.keyboard.press('Enter');
    await editor.page.locator('#restart').waitFor({ state: 'visible', timeout: 10000 });
    await clickBox(editor, 'none');
    await assertForm(editor, true, 'ticked after the quit');
    assertSameCanvas(await editor.canvas(), offered.picture, 'the unsaved shape offered after the change');
    await editor.play(['Enter', ...saveAs('ship')]);
    assert.ok((await storedProgram(editor, 'SHIP')).equals(restoredShip),
      'SHIP.BAS of the shape put back differs from the headless editor\'s with --gw-basic');
  });
});

test('the address\'s gw-basic wins over the remembered choice; unticked, it leaves the address', async () => {
  const ship = [...shapeL, ...saveAs('ship')];
  const numbered = await headlessProgram(ship, 'SHIP', true);
  const unnumbered = await headlessProgram([...shapeL, ...saveAs('plane')], 'PLANE', false);

  await withPage({}, async (editor) => {
    // Remembered without numbers: ticked, then unticked.
    await clickBox(editor, 'none');
    await clickBox(editor, 'none');
    await assertForm(editor, false, 'remembered without numbers');

    // Away first: a change of the hash alone does not load the page again.
    await editor.page.goto('about:blank');
    await editor.goto(suite.base, { mode: 12, gwBasic: true });
    await assertForm(editor, true, 'the address asks for numbers');
    await editor.play(ship);
    assert.ok((await storedProgram(editor, 'SHIP')).equals(numbered), 'SHIP.BAS differs from the headless editor\'s with --gw-basic');

    await clickBox(editor, 'ok');
    assert.doesNotMatch(editor.page.url(), /gw-basic/, 'the address still asks for numbers after unticking');
    assert.match(editor.page.url(), /#mode=12&no-title&still$/, 'the address lost its other options');
    await assertForm(editor, false, 'unticked');
    await editor.play([...shapeL, ...saveAs('plane')]);
    assert.ok((await storedProgram(editor, 'PLANE')).equals(unnumbered), 'PLANE.BAS differs from the headless editor\'s');
  });
});

test('where the browser keeps no choice, the address carries it for the session', async () => {
  const ship = [...shapeL, ...saveAs('ship')];
  const numbered = await headlessProgram(ship, 'SHIP', true);
  // As a browser with its storage turned off for the page: localStorage throws.
  const init = () => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The document is sandboxed', 'SecurityError');
      },
    });
  };

  await withPage({ init }, async (editor) => {
    await assertForm(editor, false, 'at first');
    await clickBox(editor, 'none');
    assert.match(editor.page.url(), /#mode=12&no-title&still&gw-basic$/, 'the address after ticking');
    await assertForm(editor, true, 'ticked');
    await editor.play(ship);
    assert.ok((await storedProgram(editor, 'SHIP')).equals(numbered), 'SHIP.BAS differs from the headless editor\'s with --gw-basic');

    await clickBox(editor, 'ok');
    assert.match(editor.page.url(), /#mode=12&no-title&still$/, 'the address after unticking');
    await assertForm(editor, false, 'unticked');
  });
});
