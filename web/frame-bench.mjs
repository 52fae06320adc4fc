// The browser's frame for the bench table (bench/FigureTable.cpp runs this and reads what it
// prints): the built site on the emulated phone of the browser tests (Debian's Chromium,
// headless, SwiftShader's software WebGL 2, 360 x 800 CSS pixels at device ratio 2), level 1 and
// the biggest level (pack 4 level 10), each while the view moves (a finger dragging it to and
// fro, so every frame draws the whole scene) and while nothing moves.
//
// A frame is the time from one animation frame to the next (the display's 16.7 ms when the page
// and the software GPU keep up, more when they do not). Moving: the mean, so that frames the
// display had to show twice count, and the share of those (longer than a frame and a half);
// nothing moving: the median.
//
//   node web/frame-bench.mjs SITE_DIR
// prints "name value" lines: level1_moving_ms, level1_moving_late (per cent of frames),
// level1_idle_ms, and the same for big_
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from './serve.mjs';
import { launchPhone, query, frames, until, toPage, Fingers } from './tests/phone.mjs';

const site = resolve(process.argv[2] || '../build/web/site');
if (!existsSync(join(site, 'index.html'))) {
  console.error(`frame-bench: nothing built in ${site} (make web)`);
  process.exit(1);
}

// Frame times (ms) from one animation frame to the next while `during` runs.
async function frameTimes(page, during) {
  await page.evaluate(() => {
    window.pcFrameTimes = [];
    window.pcTiming = true;
    let last = 0;
    const tick = (now) => {
      if (last) window.pcFrameTimes.push(now - last);
      last = now;
      if (window.pcTiming) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await during();
  return page.evaluate(() => {
    window.pcTiming = false;
    return window.pcFrameTimes;
  });
}

function median(v) {
  const s = [...v].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

// One level: a returning player's save with pack `pack` (from 0) open at `level` (from 1), and
// Play pressed on the home screen with a finger.
async function measure(page, pack, level) {
  await page.evaluate(async ([w, l]) => {
    const save = { DataTutorialDone: true, DataTutorialStep1: true, DataTutorialStep2: true,
      DataTutorialStep3: true, DataTutorialStep4: true };
    for (let p = 1; p <= w + 1; ++p) save[`DataPack${p}Unlocked`] = true;
    save[`DataPack${w + 1}LastPlayed`] = l;
    FS.writeFile('/save/save.json', JSON.stringify(save));
    FS.writeFile('/save/prefs.json', JSON.stringify({ Tut: 1 }));
    await new Promise((ok, bad) => FS.syncfs(false, (e) => (e ? bad(e) : ok())));
  }, [pack, level]);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null,
    { timeout: 120000 });
  if ((await page.evaluate(() => document.body.dataset.state)) !== 'running')
    throw new Error('the game did not start');
  const play = await until(page, async () => (await query(page, { cmd: 'find', type: 'Button' }))
    .objects.find((b) => b.name === 'loadscene' && b.active), 'the Play button');
  await frames(page, 30);
  await (await Fingers.on(page)).tap(await toPage(page, play.screen));
  const manager = await until(page, async () => {
    const m = (await query(page, { cmd: 'find', type: 'LevelManager' })).objects[0];
    return m && m.fields.CanSelectIcons && m;
  }, 'a playable level');
  const current = (await query(page, { cmd: 'values' })).values.CurrentLevel;
  if (manager.fields.currentWorldID !== pack || current !== level - 1)
    throw new Error(`opened pack ${manager.fields.currentWorldID + 1} level ${current + 1}`);
  await frames(page, 120);
  // A finger drags the view to and fro across the scene, a move every frame: the camera follows,
  // so every frame draws the whole scene.
  const fingers = await Fingers.on(page);
  const from = await toPage(page, [540, 1300]);
  const moving = (await frameTimes(page, async () => {
    await fingers.send('touchStart', [{ ...from, id: 1 }]);
    for (let i = 1; i <= 160; ++i) {
      const x = from.x + 80 * Math.sin(i / 12), y = from.y + 30 * Math.sin(i / 19);
      await fingers.send('touchMove', [{ x, y, id: 1 }]);
      await frames(page, 1);
    }
    await fingers.send('touchEnd', []);
  })).slice(10);
  await frames(page, 150);
  const idle = median(await frameTimes(page, () => frames(page, 150)));
  const mean = moving.reduce((a, t) => a + t, 0) / moving.length;
  return { moving: mean, late: (100 * moving.filter((t) => t > 25).length) / moving.length, idle };
}

const server = await serve(site, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'placecards-frame-bench-'));
let context;
try {
  context = await launchPhone(profile);
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null,
    { timeout: 120000 });
  for (const [name, pack, level] of [['level1', 0, 1], ['big', 3, 10]]) {
    const f = await measure(page, pack, level);
    console.log(`${name}_moving_ms ${f.moving.toFixed(2)}`);
    console.log(`${name}_moving_late ${f.late.toFixed(1)}`);
    console.log(`${name}_idle_ms ${f.idle.toFixed(2)}`);
  }
} finally {
  if (context) await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
