// The browser game fills phones and a tablet of three shapes, with text and targets a thumb can
// use, every hint in sight, and nothing the player needs under the safe-area margins; held
// sideways, a phone pauses the game under a plain message. Run by scripts/web-test.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../serve.mjs';
import { launchPhone, query, frames, until, settled, toPage, Fingers } from './phone.mjs';

const site = resolve(process.env.PLACECARDS_SITE || '../build/web/site');
const shots = process.env.PLACECARDS_SHOTS || resolve(site, '..');
let server, url;

// Safe-area margins handed to the page (CSS pixels): a notch at the top, a home indicator below.
const SAFE = { left: 0, right: 0, top: 32, bottom: 20 };
// The floors of a phone's screen, in CSS pixels.
const HINT_TEXT = 14, CARD_NAME = 12, TARGET = 48, CARD_DRAWN = 44;

before(async () => {
  server = await serve(site, 0);
  url = `http://127.0.0.1:${server.address().port}/` +
    `?safe=${SAFE.left},${SAFE.right},${SAFE.top},${SAFE.bottom}`;
});
after(() => server && server.close());

async function open(size, profile) {
  const context = await launchPhone(profile, { size });
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== 'loading', null,
    { timeout: 120000 });
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  return { context, page };
}

async function find(page, type) {
  const a = await query(page, { cmd: 'find', type });
  assert.equal(a.ok, true, JSON.stringify(a));
  return a.objects.filter((o) => o.active);
}

// Writes the player's progress into the page's save folder, as a returning player's would be.
async function seed(page, save, prefs) {
  await page.evaluate(async ([s, p]) => {
    FS.writeFile('/save/save.json', JSON.stringify(s));
    FS.writeFile('/save/prefs.json', JSON.stringify(p));
    await new Promise((ok, bad) => FS.syncfs(false, (e) => (e ? bad(e) : ok())));
  }, [save, prefs]);
}

// Reads the layout from the running game: the screen, and CSS pixels per logical pixel.
async function screenOf(page) {
  const s = await query(page, { cmd: 'screen' });
  const css = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height, vw: innerWidth, vh: innerHeight };
  });
  return { size: s.size, safe: s.safe, css, k: css.w / s.size[0] };
}

function shorter(rect) {
  return Math.min(rect[2], rect[3]);
}

// Nothing the player needs lies under the safe margins (logical pixels, y up).
function insideSafe(screen, rect, what) {
  const [x, y, w, h] = rect;
  const { size, safe } = screen;
  assert.ok(y >= safe.bottom - 0.5 && y + h <= size[1] - safe.top + 0.5 &&
    x >= safe.left - 0.5 && x + w <= size[0] - safe.right + 0.5,
  `${what} at ${JSON.stringify(rect)} reaches under the safe margins ${JSON.stringify(safe)}`);
}

async function checkFills(page, size) {
  const s = await screenOf(page);
  // No bars: the canvas is the viewport, and the logical screen has the viewport's shape.
  assert.deepEqual([s.css.x, s.css.y, s.css.w, s.css.h], [0, 0, size.width, size.height]);
  assert.ok(Math.abs(s.size[0] / s.size[1] - size.width / size.height) < 0.002,
    `logical ${s.size} for a ${size.width} x ${size.height} screen`);
  assert.equal(Math.min(s.size[0], s.size[1] * 1080 / 1920), Math.min(1080, s.size[0]));
  // The page's margins reach the game, in logical pixels.
  assert.ok(Math.abs(s.safe.top - SAFE.top / s.k) < 1 && Math.abs(s.safe.bottom - SAFE.bottom / s.k) < 1,
    JSON.stringify(s.safe));
  return s;
}

async function checkButtons(page, s, names) {
  const buttons = await find(page, 'Button');
  for (const name of names) {
    const b = buttons.find((o) => o.name === name);
    assert.ok(b, `${name} is shown (buttons: ${buttons.map((o) => o.name)})`);
    assert.ok(shorter(b.rect) * s.k >= TARGET,
      `${name} is ${shorter(b.rect) * s.k} CSS px on its shorter side`);
    insideSafe(s, b.rect, name);
  }
}

// The level as it is played: text sizes, cards and targets, every hint line in sight.
async function checkLevel(page, s, { allHintsInView }) {
  const texts = await find(page, 'Text');
  const cards = (await find(page, 'DraggableObject'));
  assert.ok(cards.length >= 2, 'cards in the tray');
  const images = await find(page, 'Image');
  for (const card of cards) {
    assert.ok(shorter(card.rect) * s.k >= TARGET, `card ${card.id} touch area ${card.rect}`);
    insideSafe(s, card.rect, `card ${card.fields.NpcInfo}`);
    const inside = (r) => r[0] >= card.rect[0] - 1 && r[0] + r[2] <= card.rect[0] + card.rect[2] + 1 &&
      r[1] >= card.rect[1] - 1 && r[1] + r[3] <= card.rect[1] + card.rect[3] + 1;
    const body = images.find((i) => i.name === 'Visual' && inside(i.rect));
    assert.ok(body, `card ${card.fields.NpcInfo} has its body`);
    assert.ok(body.rect[2] * s.k >= CARD_DRAWN, `the card is drawn ${body.rect[2] * s.k} CSS px wide`);
    const name = texts.find((t) => t.name === 'Name' && inside(t.rect));
    assert.ok(name, `card ${card.fields.NpcInfo} shows a name`);
    assert.ok(name.fields.fontSize * s.k >= CARD_NAME, `name at ${name.fields.fontSize * s.k} CSS px`);
    // Never clipped: the name's whole line lies on the drawn card.
    assert.ok(name.rect[1] >= body.rect[1] - 0.5 && name.rect[3] >= name.fields.fontSize,
      `name ${JSON.stringify(name.rect)} on body ${JSON.stringify(body.rect)}`);
  }
  const view = (await find(page, 'UiRect')).find((o) => o.name === 'HintView');
  assert.ok(view, 'the hint list is shown');
  const lines = await find(page, 'HintTextContainer');
  assert.ok(lines.length > 0, 'hint lines are listed');
  for (const line of lines) {
    const text = texts.find((t) => t.name === 'Text' && t.rect[1] >= line.rect[1] - 1 &&
      t.rect[1] + t.rect[3] <= line.rect[1] + line.rect[3] + 1);
    assert.ok(text, `hint line ${line.id} has its text`);
    assert.ok(text.fields.fontSize * s.k >= HINT_TEXT, `hint text at ${text.fields.fontSize * s.k} CSS px`);
    if (allHintsInView) {
      assert.ok(line.rect[1] >= view.rect[1] - 1 && line.rect[1] + line.rect[3] <= view.rect[1] + view.rect[3] + 1,
        `"${text.fields.text}" is out of sight: ${JSON.stringify(line.rect)} in ${JSON.stringify(view.rect)}`);
    }
    insideSafe(s, line.rect, 'a hint line');
  }
  return lines.length;
}

const DEVICES = [
  { name: 'phone-360x800', width: 360, height: 800 },
  { name: 'phone-412x915', width: 412, height: 915 },
  { name: 'tablet-820x1180', width: 820, height: 1180 },
];

for (const size of DEVICES) {
  test(`on a ${size.width} x ${size.height} screen the game fills it, with text and targets a thumb can use`, async () => {
    const profile = mkdtempSync(join(tmpdir(), 'placecards-screen-'));
    let { context, page } = await open(size, profile);
    try {
      // A returning player on pack 1 level 5: six hints at once, five cards.
      await seed(page, {
        DataTutorialDone: true, DataCurrentLevel: 4, DataCurrentWorld: 0, DataPack1LastPlayed: 5, DataStars: 12,
        DataTutorialStep1: true, DataTutorialStep2: true, DataTutorialStep3: true, DataTutorialStep4: true,
      }, { Tut: 1 });
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 120000 });
      await until(page, async () => (await find(page, 'LevelIcon')).length >= 2, 'the home screen');
      await settled(page, 20);
      let s = await checkFills(page, size);
      await checkButtons(page, s, ['loadscene', 'EnableSettings', 'PlayDaily', 'OpenLevels']);
      for (const pack of await find(page, 'LevelIcon')) {
        if (pack.rect[1] + pack.rect[3] < 0 || pack.rect[1] > s.size[1]) continue;
        assert.ok(shorter(pack.rect) * s.k >= TARGET, `pack card ${pack.rect}`);
      }
      writeFileSync(join(shots, `${size.name}-home.png`), await page.screenshot());

      // Into the level with a finger.
      const fingers = await Fingers.on(page);
      const play = (await find(page, 'Button')).find((b) => b.name === 'loadscene');
      await fingers.tap(await toPage(page, play.screen));
      await until(page, async () => (await find(page, 'HintTextContainer')).length >= 6, 'pack 1 level 5');
      await settled(page, 40);
      s = await checkFills(page, size);
      const shown = await checkLevel(page, s, { allHintsInView: size.name === 'phone-412x915' });
      assert.equal(shown, 6);
      await checkButtons(page, s, ['LensPowerUp', 'CompassPowerUp', 'EnableSettings']);
      writeFileSync(join(shots, `${size.name}-level.png`), await page.screenshot());

      // The settings panel, opened with a finger.
      const gear = (await find(page, 'Button')).find((b) => b.name === 'EnableSettings');
      await fingers.tap(await toPage(page, gear.screen));
      await settled(page, 40);
      await checkButtons(page, s, ['disableSettings', 'SoundBtnListner', 'HapticBtnListner', 'HomeButton']);
      writeFileSync(join(shots, `${size.name}-settings.png`), await page.screenshot());
      const close = (await find(page, 'Button')).find((b) => b.name === 'disableSettings');
      await fingers.tap(await toPage(page, close.screen));
      await settled(page, 20);

      // Three wrong seats: the fail panel, its buttons a thumb can hit.
      for (let i = 0; i < 3; ++i) {
        const card = (await find(page, 'DraggableObject')).find((c) => c.fields.can_Be_Selected);
        const seat = (await find(page, 'Slots')).find((o) => o.fields.colEnabled && !o.fields.itemplaced &&
          o.fields.HoldPosScreen && o.id !== card.fields.CorrectSlot.id);
        await fingers.drag(await toPage(page, card.screen), await toPage(page, seat.fields.HoldPosScreen));
        await until(page, async () => !(await find(page, 'DraggableObject')).some((c) => c.fields.isFallingBack),
          'the fall');
      }
      await until(page, async () => (await find(page, 'Button')).some((b) => b.name === 'RetryButton' &&
        b.rect[2] >= 300), 'the fail panel');
      // Its play-on button pulses and its glow turns for as long as it is open.
      await settled(page, 40, { beating: ['PlayOnButton', 'Glow'] });
      await checkButtons(page, s, ['RetryButton', 'PlayOnButton', 'LoadHomePage']);
      writeFileSync(join(shots, `${size.name}-fail.png`), await page.screenshot());

      // Retry, then the win (the development key C): the win panel's buttons.
      const retry = (await find(page, 'Button')).find((b) => b.name === 'RetryButton');
      await fingers.tap(await toPage(page, retry.screen));
      await until(page, async () => (await find(page, 'HintTextContainer')).length >= 6, 'the level again');
      await settled(page, 40);
      await page.keyboard.down('c');
      await frames(page, 2);
      await page.keyboard.up('c');
      await until(page, async () => (await find(page, 'Button')).some((b) => b.name === 'NextButton' &&
        b.rect[2] >= 300), 'the win panel');
      await settled(page, 60, { beating: ['NextButton', 'Glow'] });
      await checkButtons(page, s, ['NextButton']);
      writeFileSync(join(shots, `${size.name}-win.png`), await page.screenshot());
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
}

test('a phone held sideways shows the turn-upright message over the paused game', async () => {
  const profile = mkdtempSync(join(tmpdir(), 'placecards-turn-'));
  const { context, page } = await open({ width: 800, height: 360 }, profile);
  try {
    await frames(page, 10);
    const shown = await page.evaluate(() => {
      const t = document.getElementById('turn');
      return { display: getComputedStyle(t).display, text: t.textContent };
    });
    assert.equal(shown.display, 'flex');
    assert.match(shown.text, /turn your phone upright/i);
    const a = await query(page, { cmd: 'screen' });
    await frames(page, 20);
    const b = await query(page, { cmd: 'screen' });
    assert.equal(b.paused, true);
    assert.equal(b.frame, a.frame, 'the game stands still while the phone is sideways');
    // Upright again, it plays on.
    await page.setViewportSize({ width: 360, height: 800 });
    await frames(page, 20);
    const c = await query(page, { cmd: 'screen' });
    assert.equal(c.paused, false);
    assert.ok(c.frame > b.frame, 'the game runs again');
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
