// Runs the headless editor on a token list, the reference the page is held to.

import { execFile } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { keyScript } from './keys.mjs';
import { readIndexedPng } from './png.mjs';
import { tesro2 } from './paths.mjs';

const run = promisify(execFile);

export function freshDir(label = 'dir') {
  return mkdtempSync(join(tmpdir(), `tessaro-web-${label}-`));
}

// The end screen after the keys: { picture, stdout, dir }. The mode is the
// editor's mode argument (12 when omitted); dir keeps the shape files;
// recoveryDir, when given, the recovery copies of unsaved work; gwBasic
// numbers a new NAME.BAS.
export async function headlessRun(tokens, { mode = 12, dir = freshDir('files'), title = false, recoveryDir, gwBasic = false } = {}) {
  const work = freshDir('run');
  const keys = join(work, 'keys.txt');
  const shot = join(work, 'end.png');
  writeFileSync(keys, keyScript(tokens));
  const args = ['--headless', '--keys', keys, '--screenshot', shot, '--dir', dir];
  if (!title) args.push('--no-title');
  if (recoveryDir) args.push('--recovery-dir', recoveryDir);
  if (gwBasic) args.push('--gw-basic');
  args.push(String(mode));
  let out;
  try {
    out = await run(tesro2, args, { timeout: 30000, maxBuffer: 1 << 24 });
  } catch (e) {
    throw new Error(`${tesro2} ${args.join(' ')} failed (${e.code ?? e.signal}): ${e.stderr || e.message}`);
  }
  return { picture: readIndexedPng(shot), stdout: out.stdout, dir };
}

// Writes NAME.BAS and NAME.VGA from a picture as the editor's import does.
export async function headlessImport(picturePath, name, { mode = 12, dir = freshDir('files') } = {}) {
  const args = ['--import', picturePath, name, '--dir', dir, String(mode)];
  try {
    await run(tesro2, args, { timeout: 30000 });
  } catch (e) {
    throw new Error(`${tesro2} ${args.join(' ')} failed (${e.code ?? e.signal}): ${e.stderr || e.message}`);
  }
  return dir;
}

// The picture of the shape NAME.VGA in dir, scale pixels a cell.
export async function headlessExport(name, dir, scale) {
  const out = join(freshDir('export'), 'shape.png');
  const args = ['--export', name, out, '--scale', String(scale), '--dir', dir];
  try {
    await run(tesro2, args, { timeout: 30000 });
  } catch (e) {
    throw new Error(`${tesro2} ${args.join(' ')} failed (${e.code ?? e.signal}): ${e.stderr || e.message}`);
  }
  return readIndexedPng(out);
}

// Every file of a folder, name to bytes.
export function filesOf(dir) {
  const files = new Map();
  for (const name of readdirSync(dir).sort()) files.set(name, readFileSync(join(dir, name)));
  return files;
}

// The program file at path run by `--headless --run` with the keys:
// { picture (the screen it left), stdout (what it printed and its end) }.
export async function headlessRunProgram(path, tokens, { mode = 12 } = {}) {
  const work = freshDir('program');
  const keys = join(work, 'keys.txt');
  const shot = join(work, 'end.png');
  writeFileSync(keys, keyScript(tokens));
  const args = ['--headless', '--run', path, '--keys', keys, '--screenshot', shot, String(mode)];
  let out;
  try {
    out = await run(tesro2, args, { timeout: 30000 });
  } catch (e) {
    throw new Error(`${tesro2} ${args.join(' ')} failed (${e.code ?? e.signal}): ${e.stderr || e.message}`);
  }
  return { picture: readIndexedPng(shot), stdout: out.stdout };
}
