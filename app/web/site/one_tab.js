'use strict';
// One tab of the editor at a time in a browser. Each running tab holds the
// stored shapes in its own memory and writes the whole folder back at every
// save, deleting what it lacks: two running tabs would delete each other's
// files. Where the browser has navigator.locks (a secure context) its lock
// decides. Elsewhere (plain http by a host name, where that lock is missing)
// a lease in IndexedDB does, the storage the shapes are kept in: the running
// tab renews it every RENEW_MS; a lease not renewed for LEASE_MS (its tab
// crashed, hung or was closed) goes to the next tab, which waits for it; a
// reload of the running tab takes it back at once, by the tab's name kept in
// sessionStorage (a reload keeps that, a new tab does not). A tab that was
// asleep past its lease while another took over stores nothing more.
(function (root) {
  const RENEW_MS = 1000;
  const LEASE_MS = 4000;
  // A write may start while the last renewal is younger than this: nobody
  // can take the lease for LEASE_MS - WRITE_MS after it, time enough for
  // the write to end.
  const WRITE_MS = 2000;
  const DATABASE = 'tessaro-tabs';
  const STORE = 'lease';
  const KEY = 'editor';
  const TAB_KEY = 'tessaro.tab';

  // Whether `me` ({tab, instance}) may take the lease `held` ({tab, instance,
  // renewed, left} or null) at `now`; `first` is the page's first try, at
  // its load. A lease its page left (pagehide) is this tab's reload's at
  // once, anyone's once expired: a tab cannot tell a reload from a close.
  function mayTake(held, me, now, first) {
    if (!held) return true;
    if (held.instance === me.instance) return true;
    if (now - held.renewed >= LEASE_MS) return true;
    return first && held.left === true && held.tab === me.tab;
  }

  function randomName(crypto) {
    const bytes = new Uint8Array(12);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }
  // The tab's name, the same across its reloads; a fresh one where
  // sessionStorage is refused (a reload then waits for its own lease).
  function tabName(browser) {
    try {
      const kept = browser.sessionStorage.getItem(TAB_KEY);
      if (kept) return kept;
      const name = randomName(browser.crypto);
      browser.sessionStorage.setItem(TAB_KEY, name);
      return name;
    } catch (e) {
      return randomName(browser.crypto);
    }
  }

  function openLeases(indexedDB) {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(DATABASE, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
  }
  // One transaction: change(held) gives the lease to put, or null to leave
  // it; resolves with whether it put one. The browser runs such
  // transactions one after another across tabs, so no two tabs take it.
  function changeLease(db, change) {
    return new Promise((resolve, reject) => {
      const transaction = db.transaction(STORE, 'readwrite');
      const store = transaction.objectStore(STORE);
      let put = false;
      const reading = store.get(KEY);
      reading.onsuccess = () => {
        const next = change(reading.result || null);
        if (next) {
          store.put(next, KEY);
          put = true;
        }
      };
      transaction.oncomplete = () => resolve(put);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
  }

  // The rule for one page. begin(refused) resolves with {storage} once this
  // tab runs (storage false where no lease can be kept, as the shapes
  // cannot be either), calling refused() once while another tab runs;
  // mayWrite() resolves with whether this tab may write the stored shapes
  // now; lost() is called once if another tab took over.
  function forPage(browser, lost) {
    const locks = browser.navigator.locks;
    if (locks) {
      return {
        begin: (refused) => new Promise((resolve) => {
          locks.request('tessaro-editor', { ifAvailable: true }, (lock) => {
            if (!lock) {
              refused();
              return undefined;
            }
            resolve({ storage: true });
            return new Promise(() => {});  // held as long as the page is open
          });
        }),
        mayWrite: () => Promise.resolve(true),
      };
    }

    const me = { tab: tabName(browser), instance: randomName(browser.crypto) };
    let db = null;
    let renewedAt = -Infinity;
    let gone = false;
    const lease = (left) => ({ tab: me.tab, instance: me.instance, renewed: Date.now(), left });
    const wait = (ms) => new Promise((resolve) => browser.setTimeout(resolve, ms));

    // Renews the lease: false, and lost() told, once another tab has it.
    async function renew() {
      if (gone) return false;
      const at = Date.now();
      const mine = await changeLease(db, (held) => (!held || held.instance === me.instance ? lease(false) : null));
      if (mine) {
        renewedAt = at;
      } else if (!gone) {
        gone = true;
        lost();
      }
      return mine;
    }
    function renewQuietly() {
      renew().catch((e) => console.warn('The lease of the stored shapes was not renewed: ' + e));
    }
    // Left for this tab's reload, written without waiting for the read of a
    // transaction, which an unloading page may not live to see; only while
    // the lease is surely still this tab's.
    function leave() {
      if (gone || Date.now() - renewedAt >= WRITE_MS) return;
      try {
        const transaction = db.transaction(STORE, 'readwrite');
        transaction.objectStore(STORE).put(lease(true), KEY);
        if (transaction.commit) transaction.commit();
      } catch (e) {
        // The next tab waits for the lease to expire instead.
      }
    }

    async function begin(refused) {
      try {
        db = await openLeases(browser.indexedDB);
        for (let first = true; ; first = false) {
          const now = Date.now();
          if (await changeLease(db, (held) => (mayTake(held, me, now, first) ? lease(false) : null))) {
            renewedAt = now;
            break;
          }
          if (first) refused();
          await wait(RENEW_MS);
        }
      } catch (e) {
        console.warn('No lease of the stored shapes can be kept here: ' + e);
        return { storage: false };
      }
      browser.setInterval(renewQuietly, RENEW_MS);
      // A tab hidden a long time renews seldom; back in view it learns at once.
      browser.document.addEventListener('visibilitychange', () => {
        if (browser.document.visibilityState === 'visible') renewQuietly();
      });
      browser.addEventListener('pagehide', leave);
      browser.addEventListener('pageshow', (e) => {
        if (e.persisted) renewQuietly();
      });
      return { storage: true };
    }

    return {
      begin,
      mayWrite: async () => {
        if (gone || db === null) return false;
        if (Date.now() - renewedAt < WRITE_MS) return true;
        return renew();
      },
    };
  }

  root.TessaroOneTab = { RENEW_MS, LEASE_MS, mayTake, forPage };
})(globalThis);
