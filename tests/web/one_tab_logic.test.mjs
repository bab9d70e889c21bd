// The one-tab lease without a browser: which tab may take the lease the
// browser's database holds, at a tab's load and while it waits.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { repoDir } from './lib/paths.mjs';

const sandbox = {};
vm.runInNewContext(readFileSync(resolve(repoDir, 'app/web/site/one_tab.js'), 'utf8'), sandbox);
const { mayTake, LEASE_MS, RENEW_MS } = sandbox.TessaroOneTab;

const now = 1_000_000;
const me = { tab: 'tab-a', instance: 'load-2' };
const held = (fields) => ({ tab: 'tab-b', instance: 'load-9', renewed: now - RENEW_MS, left: false, ...fields });

test('who may take the lease', () => {
  const cases = [
    { why: 'none is held', lease: null, first: true, takes: true },
    { why: 'another tab renews it', lease: held({}), first: true, takes: false },
    { why: 'another tab renews it, while this one waits', lease: held({}), first: false, takes: false },
    { why: 'this page holds it (a renewal)', lease: held({ tab: 'tab-a', instance: 'load-2' }), first: false, takes: true },
    { why: 'another tab stopped renewing it (crashed or hung)', lease: held({ renewed: now - LEASE_MS }), first: false, takes: true },
    { why: 'just short of expiring', lease: held({ renewed: now - LEASE_MS + 1 }), first: false, takes: false },
    { why: 'this tab left it: this is its reload', lease: held({ tab: 'tab-a', left: true }), first: true, takes: true },
    // A copy of this tab (Duplicate) keeps its name: it waits for the expiry
    // while the tab runs, and after its reload.
    { why: 'this tab runs it in another page (a duplicated tab)', lease: held({ tab: 'tab-a' }), first: true, takes: false },
    { why: 'this tab left it, but this page waited already', lease: held({ tab: 'tab-a', left: true }), first: false, takes: false },
    // A tab cannot tell a reload from a close: another tab's left lease
    // waits for its reload as long as a lease lasts.
    { why: 'another tab left it', lease: held({ left: true }), first: true, takes: false },
    { why: 'another tab left it a lease ago', lease: held({ left: true, renewed: now - LEASE_MS }), first: false, takes: true },
  ];
  for (const c of cases) assert.equal(mayTake(c.lease, me, now, c.first), c.takes, c.why);
});
