// The browser game as an installed app on an emulated phone: the page is installable, a first
// visit stays under its download budget, a later one downloads nothing of the game, the game
// starts offline with its saved progress, and a new build replaces the old one whole at the next
// start (never mixed, never half). Run by scripts/web-test.sh (PLACECARDS_SITE = the built folder,
// beside its game/ and icons/ folders, from which the tests make further builds).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, rmSync, truncateSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';
import { launchPhone, query, until } from './phone.mjs';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const site = resolve(process.env.PLACECARDS_SITE || '../build/web/site');
// What a first visit may send at most, compressed: the page, the game, the manifest, the icons
// and the worker (the site's build prints the figure; 520 kB today). 540 kB leaves room for a
// little more game, not for a library or a standard library part the browser build never runs.
const FIRST_VISIT_BUDGET = 540 * 1000;

let server, url, scratch, profile, context, page;
const pageErrors = [];
// Every response the server sends: path, encoding and body bytes on the wire.
let sent = [];

async function started() {
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, {
    timeout: 120000,
  });
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running',
    await page.evaluate(() => document.getElementById('message').textContent));
}

async function controlled() {
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 60000 });
}

const buildOfPage = () =>
  page.evaluate(() => document.querySelector('meta[name="placecards-build"]').content);

/// The build a site folder serves, read off its page.
function buildOf(dir) {
  const html = execFileSync('cat', [join(dir, 'index.html')], { encoding: 'utf8' });
  return /name="placecards-build" content="([0-9a-f]+)"/.exec(html)[1];
}

/// A new build made from this one: the game's script gets `note` appended, so its name, the
/// worker and the build's name change. `spoil` may then damage the new folder.
function newBuild(note, spoil) {
  const game = mkdtempSync(join(scratch, 'game-'));
  cpSync(join(site, '..', 'game'), game, { recursive: true });
  appendFileSync(join(game, 'placecards.js'), `\n// ${note}\n`);
  const out = join(scratch, note.replace(/\W+/g, '-'));
  execFileSync(process.execPath, [join(web, 'make-site.mjs'), '--game', game, '--icons',
    join(site, '..', 'icons'), '--web', web, '--out', out], { stdio: 'pipe' });
  if (spoil) spoil(out);
  return out;
}

/// The worker's state as the page sees it, once no install is running.
async function workerState() {
  return page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    const w = reg.installing;
    if (w)
      await new Promise((done) => {
        const check = () => (w.state === 'installed' || w.state === 'redundant') && done();
        w.addEventListener('statechange', check);
        check();
      });
    const names = await caches.keys();
    const stored = {};
    for (const n of names)
      stored[n] = (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname);
    return { waiting: !!reg.waiting, active: !!reg.active, caches: names.sort(), stored };
  });
}

/// The game's files the page loaded (path names), from the browser's own record.
const loaded = () =>
  page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => new URL(e.name).pathname).filter((p) => /placecards\./.test(p)));

before(async () => {
  server = await serve(site, 0, '127.0.0.1');
  // Counts what goes over the wire, before the server's own handler writes anything.
  server.prependListener('request', (req, res) => {
    const row = { path: new URL(req.url, 'http://x').pathname, status: 0, encoding: null, bytes: 0 };
    sent.push(row);
    const head = res.writeHead.bind(res), write = res.write.bind(res), end = res.end.bind(res);
    res.writeHead = (status, headers) => {
      row.status = status;
      row.encoding = (headers && headers['content-encoding']) || null;
      return head(status, headers);
    };
    res.write = (chunk, ...rest) => {
      if (chunk) row.bytes += Buffer.byteLength(chunk);
      return write(chunk, ...rest);
    };
    res.end = (chunk, ...rest) => {
      if (chunk && typeof chunk !== 'function') row.bytes += Buffer.byteLength(chunk);
      return end(chunk, ...rest);
    };
  });
  url = `http://127.0.0.1:${server.address().port}/`;
  scratch = mkdtempSync(join(tmpdir(), 'placecards-offline-'));
  // A new profile: no worker is installed, so no cached build answers.
  profile = mkdtempSync(join(scratch, 'profile-'));
  context = await launchPhone(profile);
  // Whether a worker answered for the page, as the page begins.
  await context.addInitScript(() => {
    window.pcControlledAtStart = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => pageErrors.push(String(e)));
});

after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

test('a first visit starts the game within its download budget, compressed, and installs it', async () => {
  sent = [];
  await page.goto(url);
  await started();
  assert.equal(await page.evaluate(() => window.pcControlledAtStart), false, 'no worker yet');
  await controlled();
  await until(page, async () => (await workerState()).active, 'the worker to be active');
  const total = sent.reduce((sum, r) => sum + r.bytes, 0);
  assert.ok(total <= FIRST_VISIT_BUDGET,
    `a first visit sent ${total} bytes: ${JSON.stringify(sent)}`);
  // The game's three files came compressed, and each came once (the worker took them from the
  // browser's cache).
  const game = sent.filter((r) => /\/placecards\.[0-9a-f]{12}\.(js|wasm|data)$/.test(r.path));
  assert.equal(game.length, 3, JSON.stringify(sent));
  for (const r of game) assert.ok(['br', 'gzip'].includes(r.encoding), JSON.stringify(r));
});

test('the page is installable: its manifest parses, its icons load, the worker has the build', async () => {
  const cdp = await context.newCDPSession(page);
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  const app = await cdp.send('Page.getAppManifest');
  assert.deepEqual(app.errors, []);
  const manifest = JSON.parse(app.data);
  assert.equal(manifest.name, 'Placecards');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display));
  const theme = await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content);
  assert.equal(manifest.theme_color, theme);
  assert.equal(manifest.background_color, theme);
  assert.equal(new URL(manifest.start_url, app.url).href, url);

  // Every icon the manifest and the page name loads at its stated size.
  const icons = [
    ...manifest.icons.map((i) => ({ src: new URL(i.src, app.url).href, size: Number(i.sizes.split('x')[0]), purpose: i.purpose })),
    ...(await page.evaluate(() => [...document.querySelectorAll('link[rel="apple-touch-icon"], link[rel="icon"]')]
      .map((l) => ({ src: l.href, size: 0, purpose: l.rel })))),
  ];
  for (const want of [[192, 'any'], [512, 'any'], [192, 'maskable'], [512, 'maskable']])
    assert.ok(icons.some((i) => i.size === want[0] && i.purpose === want[1]), `a ${want} icon`);
  const drawn = await page.evaluate(async (list) => Promise.all(list.map(async (i) => {
    const img = new Image();
    img.src = i.src;
    await img.decode();
    return [img.naturalWidth, img.naturalHeight];
  })), icons);
  icons.forEach((icon, k) => {
    if (icon.size) assert.deepEqual(drawn[k], [icon.size, icon.size], icon.src);
    if (icon.purpose === 'apple-touch-icon') assert.deepEqual(drawn[k], [180, 180]);
  });

  // The worker's cache holds exactly the files of the build the page is.
  const state = await workerState();
  const build = await buildOfPage();
  assert.equal(build, buildOf(site));
  assert.deepEqual(state.caches, [`placecards-${build}`]);
  const served = readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n) && n !== 'sw.js' && n !== 'index.html');
  assert.deepEqual(state.stored[`placecards-${build}`].sort(), ['/', ...served.map((n) => '/' + n)].sort());
});

test('a later visit downloads nothing of the game', async () => {
  sent = [];
  await page.reload();
  await started();
  assert.equal(await page.evaluate(() => window.pcControlledAtStart), true);
  const asked = sent.filter((r) => r.status === 200 && r.path !== '/sw.js');
  assert.deepEqual(asked, [], 'only the worker is checked for a new build');
  const total = sent.reduce((sum, r) => sum + r.bytes, 0);
  assert.ok(total < 8 * 1024, `a later visit sent ${total} bytes: ${JSON.stringify(sent)}`);
});

test('with the network cut after a first visit, a reload starts the game with the saved progress', async () => {
  // Win the first level (the development key) and let the saves reach IndexedDB.
  await until(page, async () => (await query(page, { cmd: 'scene' })).index === 1, 'the level');
  await until(page, async () => {
    const m = (await query(page, { cmd: 'find', type: 'LevelManager' })).objects[0];
    return m && m.fields.CanSelectIcons;
  }, 'a playable level');
  await page.keyboard.press("KeyC");
  await until(page, async () => (await query(page, { cmd: 'values' })).values.CurrentLevel === 1,
    'the next level to be current');
  const saved = (await query(page, { cmd: 'values' })).values;
  await until(page, () => page.evaluate(() => Module.ccall('pc_pending_saves', 'number', [], []) === 0),
    'the saves to be stored');

  await context.setOffline(true);
  sent = [];
  try {
    await page.reload();
    await started();
    const back = (await query(page, { cmd: 'values' })).values;
    assert.equal(back.CurrentLevel, 1);
    // The win's reward is saved at the win; the coins on screen may count it in only later.
    assert.ok(back.Coins >= saved.Coins, `${back.Coins} coins after ${saved.Coins}`);
    assert.equal(back.Stars, saved.Stars);
    assert.deepEqual(sent, [], 'nothing reached the server');
  } finally {
    await context.setOffline(false);
  }
});

test('a new build replaces the cache at the next start and never mixes with the old one', async () => {
  const old = await buildOfPage();
  const oldFiles = await loaded();
  const next = newBuild('another build');
  const nextBuild = buildOf(next);
  assert.notEqual(nextBuild, old);
  server.root = next;

  // The start after the new build is served: the old build plays; the new one installs behind it.
  await page.reload();
  await started();
  assert.equal(await buildOfPage(), old);
  assert.deepEqual(await loaded(), oldFiles);
  const behind = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()))
    .then(() => workerState());
  assert.equal(behind.waiting, true, JSON.stringify(behind));
  assert.deepEqual(behind.caches, [`placecards-${nextBuild}`, `placecards-${old}`].sort());
  // The running game keeps going on its own files.
  assert.equal((await query(page, { cmd: 'scene' })).ok, true);

  // The next start is the new build, whole; its worker then takes over and drops the old cache.
  await page.reload();
  await started();
  assert.equal(await buildOfPage(), nextBuild);
  const files = await loaded();
  const nextNames = readdirSync(next);
  assert.ok(files.length >= 3, JSON.stringify(files));
  for (const f of files) assert.ok(nextNames.includes(f.slice(1)), `${f} is of the new build`);
  const state = await until(page, async () => {
    const s = await workerState();
    return s.caches.length === 1 && !s.waiting && s;
  }, 'the new build\'s worker to take over');
  assert.deepEqual(state.caches, [`placecards-${nextBuild}`]);
  for (const f of state.stored[`placecards-${nextBuild}`])
    assert.ok(f === '/' || nextNames.includes(f.slice(1)), `${f} is of the new build`);
  assert.equal((await query(page, { cmd: 'values' })).values.CurrentLevel, 1, 'progress kept');
});

test('an update cut short never replaces the build that works', async () => {
  const working = await buildOfPage();
  // A build whose new script arrives cut in half (its other files are the working build's, by
  // name and content, and may come from the browser's cache).
  const broken = newBuild('a broken build', (out) => {
    const js = readdirSync(out).find((n) => /^placecards\.[0-9a-f]{12}\.js$/.test(n));
    truncateSync(join(out, js), Math.floor(statSync(join(out, js)).size / 2));
    for (const ext of ['.br', '.gz']) rmSync(join(out, js + ext), { force: true });
  });
  server.root = broken;
  await page.reload();
  await started();
  assert.equal(await buildOfPage(), working);
  const state = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()))
    .then(() => workerState(), () => workerState());
  assert.equal(state.waiting, false, JSON.stringify(state));
  assert.deepEqual(state.caches, [`placecards-${working}`]);

  // And the working build still starts, also without a network.
  await context.setOffline(true);
  try {
    await page.reload();
    await started();
    assert.equal(await buildOfPage(), working);
  } finally {
    await context.setOffline(false);
  }
  assert.deepEqual(pageErrors, []);
});
