// The browser build on an emulated phone: it loads and draws, a new player seats the first
// character with a real finger, the progress survives a reload and a closed browser, and two
// fingers pinch-zoom the view. Run by scripts/web-test.sh (PLACECARDS_SITE = the built folder).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../serve.mjs';
import { launchPhone, query, frames, until, settled, toPage, Fingers, PHONE } from './phone.mjs';

const site = resolve(process.env.PLACECARDS_SITE || '../build/web/site');
const shots = process.env.PLACECARDS_SHOTS || resolve(site, '..');
let server, url, profile, context, page;
const pageErrors = [];

async function open() {
  context = await launchPhone(profile);
  // Every vibration the page asks for is noted (and still passed on).
  await context.addInitScript(() => {
    window.pcVibrations = [];
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (p) => {
      window.pcVibrations.push(Array.isArray(p) ? p : [p]);
      return real ? real(p) : true;
    };
  });
  page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.goto(url);
  await started();
}

async function started() {
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, {
    timeout: 120000,
  });
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running',
    await page.evaluate(() => document.getElementById('message').textContent));
}

async function find(type) {
  const a = await query(page, { cmd: 'find', type });
  assert.equal(a.ok, true, JSON.stringify(a));
  return a.objects;
}

async function values() {
  return (await query(page, { cmd: 'values' })).values;
}

async function levelManager() {
  return until(page, async () => (await find('LevelManager'))[0], 'the level controller');
}

/// The scene transition's curtain has lifted: until then it takes every press.
async function curtainUp() {
  await until(page, async () =>
    (await find('SceneContoller')).some((c) => c.fields.isInstance && c.fields.transitionState === 'Open'),
    'the curtain to lift');
}

/// The centre of the named button once a finger can press it and it has stopped moving (panels
/// open with an animation).
async function pressable(name) {
  await curtainUp();
  let last = null;
  return until(page, async () => {
    const b = (await find('Button')).find((x) => x.name === name && x.active && x.fields.pressable);
    const centre = b && b.rect[2] > 0 ? [b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2] : null;
    const still = centre && last && centre[0] === last[0] && centre[1] === last[1];
    last = centre;
    return still && centre;
  }, `a pressable ${name}`);
}

/// The first card in the tray and the seat it belongs on, once the tray can be played.
async function firstCardAndSeat() {
  const lm = await until(page, async () => {
    const m = (await find('LevelManager'))[0];
    return m && m.fields.CanSelectIcons && m.fields.Icons.length > 0 && m;
  }, 'a playable tray');
  await curtainUp();
  const cards = await find('DraggableObject');
  const card = cards.find((c) => c.id === lm.fields.Icons[0].id);
  const seats = await find('Slots');
  const seat = seats.find((s) => s.id === card.fields.CorrectSlot.id);
  return { card, seat };
}

async function seatFirstCard(fingers) {
  const { card, seat } = await firstCardAndSeat();
  // The card must be still in the tray and on screen.
  await until(page, async () => {
    const c = (await find('DraggableObject')).find((x) => x.id === card.id);
    return c && c.active && c.screen;
  }, 'the card to show');
  await fingers.drag(await toPage(page, card.screen), await toPage(page, seat.fields.HoldPosScreen));
  await until(page, async () => {
    const c = (await find('DraggableObject')).find((x) => x.id === card.id);
    return !c || c.fields.isCompleted;
  }, `${card.fields.NpcInfo} on ${seat.name}`);
  return { card, seat };
}

before(async () => {
  server = await serve(site, 0, '127.0.0.1');
  url = `http://127.0.0.1:${server.address().port}/`;
  profile = mkdtempSync(join(tmpdir(), 'placecards-phone-'));
  await open();
});

after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('the page loads into a WebGL 2 canvas that fills the phone and draws the level', async () => {
  const gl = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    // Asking again for the kind the game made returns its context; any other kind is null.
    const ctx = c.getContext('webgl2');
    return {
      webgl2: !!ctx && ctx instanceof WebGL2RenderingContext,
      version: ctx ? ctx.getParameter(ctx.VERSION) : '',
      buffer: [c.width, c.height],
      css: [c.clientWidth, c.clientHeight],
      touchAction: getComputedStyle(c).touchAction,
      scrolls: document.scrollingElement.scrollHeight > innerHeight,
    };
  });
  assert.ok(gl.webgl2, `WebGL 2 context (got "${gl.version}")`);
  assert.deepEqual(gl.css, [PHONE.width, PHONE.height]);
  // The drawing buffer follows the pixel ratio.
  assert.deepEqual(gl.buffer, [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor]);
  assert.equal(gl.touchAction, 'none');
  assert.equal(gl.scrolls, false);

  await levelManager();
  await settled(page, 30);
  const png = await page.screenshot();
  writeFileSync(join(shots, 'phone.png'), png);
  // Decoded by the page itself: how many colours, and how much of the screen is not the bars.
  const look = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0, n = 0;
    for (let y = 0; y < c.height; y += 7)
      for (let x = 0; x < c.width; x += 7) {
        const i = (y * c.width + x) * 4;
        colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
        if (d[i] + d[i + 1] + d[i + 2] > 60) ++lit;
        ++n;
      }
    return { colours: colours.size, lit: lit / n, size: [img.width, img.height] };
  }, png.toString('base64'));
  assert.ok(look.colours > 40, `a drawn scene has many colours, got ${look.colours}`);
  assert.ok(look.lit > 0.5, `most of the screen is drawn, got ${look.lit}`);
});

test('a new player\'s start-up saves are in IndexedDB as the game holds them', async () => {
  // The start-up writes what its scenes save once, when they have settled: that write must reach
  // the store whole (the defaults, and the marker that old stars were shared out).
  await until(page, () => page.evaluate(() => Module.ccall('pc_pending_saves', 'number', [], []) === 0),
    'the saves to be stored');
  const stored = await page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/save');
    open.onerror = () => fail(String(open.error));
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.json');
      get.onerror = () => fail(String(get.error));
      get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
    };
  }));
  assert.ok(stored, 'no save.json in IndexedDB');
  const file = JSON.parse(stored);
  const held = await values();
  assert.equal(file.DataStarsShared, 1);
  assert.equal(file.DataCoins, held.Coins);
  assert.equal(file.DataCurrentLevel, held.CurrentLevel);
  assert.equal(file.DataPack1Unlocked, true);
});

test('today\'s puzzle is dated by the phone\'s own calendar', async () => {
  // Days since 1 January 1970 of the browser's local date, read before and after (a test run
  // that crosses midnight sees either day).
  const localDay = () => page.evaluate(() => {
    const d = new Date();
    return Math.round(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / 86400000);
  });
  const before = await localDay();
  const today = (await values()).Today;
  const after = await localDay();
  assert.ok(today === before || today === after, `Today is ${today}, the page's date ${before}`);
});

test('a new player seats the first character with a real one-finger drag', async () => {
  const v = await values();
  assert.equal(v.TutorialStep1, false, 'a fresh profile is a new player');
  assert.equal(v.CurrentLevel, 0);
  const input = await page.evaluate(() => ({ touch: navigator.maxTouchPoints }));
  assert.ok(input.touch > 0);
  await query(page, { cmd: 'logs' });
  const fingers = await Fingers.on(page);
  const { card, seat } = await seatFirstCard(fingers);

  const placed = (await find('Slots')).find((s) => s.id === seat.id);
  assert.ok(placed.fields.itemplaced, 'the seat holds the character');
  const lines = (await query(page, { cmd: 'logs' })).lines.map((l) => l.text);
  // The card saw a finger press, a drag and a release, and the game counted a placement.
  for (const want of ['P- down', 'Dragging on', 'P- up', 'PLacement Called'])
    assert.ok(lines.includes(want), `"${want}" in ${JSON.stringify(lines)}`);
  assert.equal((await values()).TutorialStep1, true);
  // The card's pick-up (a selection) and the seat's feedback (medium) reached the Vibration API.
  const buzzes = await page.evaluate(() => window.pcVibrations);
  assert.ok(buzzes.some((p) => p.length === 1 && p[0] === 6), JSON.stringify(buzzes));
  assert.ok(buzzes.some((p) => p.length === 1 && p[0] === 20), JSON.stringify(buzzes));
  const still = (await find('DraggableObject')).find((x) => x.id === card.id);
  assert.ok(!still || still.fields.isCompleted);
});

test('a won level is still won after a reload and after the browser is closed', async () => {
  const fingers = await Fingers.on(page);
  // Seat everyone left in the first level.
  await until(page, async () => {
    const lm = await levelManager();
    if (lm.fields.isGameWin) return true;
    if (lm.fields.CanSelectIcons && lm.fields.Icons.length > 0) await seatFirstCard(fingers);
    return false;
  }, 'the first level to be won');
  await until(page, async () => (await values()).CurrentLevel === 1, 'the next level to be current');
  const saved = await values();
  // The reward is saved with the win; on the screen it arrives only with the coin burst.
  const reward = (await levelManager()).fields.CurrentLevelCoinReward;
  assert.ok(reward > 0);
  // Everything saved has reached IndexedDB before the page goes.
  await until(page, () => page.evaluate(() => Module.ccall('pc_pending_saves', 'number', [], []) === 0),
    'the saves to be stored');

  await page.reload();
  await started();
  const reloaded = await values();
  assert.equal(reloaded.CurrentLevel, 1);
  assert.equal(reloaded.TutorialStep1, true);
  assert.equal(reloaded.Coins, saved.Coins + reward);
  assert.equal(reloaded.Stars, saved.Stars);
  // A returning player starts on the home screen, not in the tutorial.
  await until(page, async () => (await query(page, { cmd: 'scene' })).index === 0, 'the home screen');

  await context.close();
  await open();
  const relaunched = await values();
  assert.equal(relaunched.CurrentLevel, 1);
  assert.equal(relaunched.TutorialStep1, true);
  assert.equal(relaunched.Coins, saved.Coins + reward);
});

test('two fingers pinching apart on the second level zoom the view in', async () => {
  // Play on the home screen, tapped with a finger.
  await (await Fingers.on(page)).tap(await toPage(page, await pressable('loadscene')));
  await until(page, async () => (await query(page, { cmd: 'scene' })).index === 1, 'the level scene');
  const lm = await until(page, async () => {
    const m = (await find('LevelManager'))[0];
    return m && m.fields.CanSelectIcons && m;
  }, 'the second level');
  assert.equal((await values()).CurrentLevel, 1);
  const cam = async () => (await find('SwipeControls'))[0];
  const before = await until(page, async () => {
    const c = await cam();
    return c && !c.fields.isZoomLocked && c;
  }, 'a zoomable view');
  const fov0 = before.fields.dragCamFieldOfView;
  const cdp = await page.context().newCDPSession(page);
  const centre = await toPage(page, [540, 1250]);
  const touch = (type, gap) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [
        { x: centre.x - gap, y: centre.y, id: 1 },
        { x: centre.x + gap, y: centre.y, id: 2 },
      ],
    });
  await touch('touchStart', 20);
  await frames(page, 2);
  for (let gap = 20; gap <= 140; gap += 10) {
    await touch('touchMove', gap);
    await frames(page, 2);
  }
  await touch('touchEnd', 140);
  await frames(page, 10);
  const after = await cam();
  assert.ok(after.fields.dragCamFieldOfView < fov0 - 0.5,
    `field of view ${fov0} -> ${after.fields.dragCamFieldOfView}`);
  assert.equal(lm.fields.isGameWin, false);
  assert.deepEqual(pageErrors, []);
});

test('the sound switch in the settings silences the Web Audio master and turns it back on', async () => {
  const master = () =>
    page.evaluate(() => Module.pcAudio && Module.pcAudio.master && Module.pcAudio.master.gain.value);
  const fingers = await Fingers.on(page);
  // The audio context is made at the player's first touch, so it is there by now at the latest.
  await fingers.tap(await toPage(page, await pressable('EnableSettings')));
  assert.equal(await master(), 1);
  await fingers.tap(await toPage(page, await pressable('SoundBtnListner')));
  await until(page, async () => (await master()) === 0, 'a silent master');
  await fingers.tap(await toPage(page, await pressable('SoundBtnListner')));
  await until(page, async () => (await master()) === 1, 'the master back on');
  assert.deepEqual(pageErrors, []);
});

test('a browser without WebGL 2 gets a plain message and downloads nothing', async () => {
  const bare = mkdtempSync(join(tmpdir(), 'placecards-nogl-'));
  const phone = await launchPhone(bare);
  try {
    await phone.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    const p = phone.pages()[0] || (await phone.newPage());
    const asked = [];
    p.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await p.goto(url);
    await p.waitForFunction(() => document.body.dataset.state === 'failed');
    const text = await p.evaluate(() => document.getElementById('message').textContent);
    assert.match(text, /WebGL 2/);
    assert.ok(await p.evaluate(() => !document.getElementById('status').classList.contains('hidden')));
    assert.ok(!asked.some((a) => /\.(js|wasm|data)$/.test(a)), JSON.stringify(asked));
  } finally {
    await phone.close();
    rmSync(bare, { recursive: true, force: true });
  }
});

test('in a computer\'s browser the mouse seats the first character, on a screen as wide as the window', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'placecards-desk-'));
  const desk = await launchPhone(dir, { desktop: true });
  const main = page;
  try {
    page = desk.pages()[0] || (await desk.newPage());
    await page.goto(url);
    await started();
    assert.equal(await page.evaluate(() => navigator.maxTouchPoints), 0);
    const { card, seat } = await firstCardAndSeat();
    await until(page, async () => {
      const c = (await find('DraggableObject')).find((x) => x.id === card.id);
      return c && c.active;
    }, 'the card to show');
    // A wide logical screen this time (1920 tall, wider than 1080): the mapping must follow it.
    const from = await toPage(page, card.screen);
    const to = await toPage(page, seat.fields.HoldPosScreen);
    await query(page, { cmd: 'logs' });
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await frames(page, 2);
    for (let i = 1; i <= 12; ++i) {
      await page.mouse.move(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
      await frames(page, 2);
    }
    await frames(page, 3);
    await page.mouse.up();
    await until(page, async () => {
      const c = (await find('DraggableObject')).find((x) => x.id === card.id);
      return !c || c.fields.isCompleted;
    }, 'the card seated with the mouse');
    const lines = (await query(page, { cmd: 'logs' })).lines.map((l) => l.text);
    assert.ok(lines.includes('PLacement Called'), JSON.stringify(lines));
  } finally {
    page = main;
    await desk.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
