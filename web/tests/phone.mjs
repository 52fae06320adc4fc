// The emulated phone the browser tests play on: Debian's Chromium, headless, software WebGL 2,
// touch, a phone's screen and pixel ratio, and no network beyond 127.0.0.1.
import { chromium } from 'playwright-core';
import { existsSync } from 'node:fs';

// A common Android size. Software WebGL draws every device pixel on the CPU, so the ratio is the
// phone's 2 rather than a flagship's 3 (which would make each frame more than twice as slow).
export const PHONE = { width: 360, height: 800, deviceScaleFactor: 2 };

function chromiumPath() {
  for (const p of [process.env.PLACECARDS_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'])
    if (p && existsSync(p)) return p;
  throw new Error('Chromium is missing (Debian: apt install chromium)');
}

/// A persistent browser profile in `profileDir` (a reload or a second launch keeps IndexedDB).
/// `desktop` makes it a computer's window with a mouse and no touch screen instead; `size`
/// ({width, height} in CSS pixels) gives the phone another screen; `args` are more browser switches.
export async function launchPhone(profileDir, { desktop = false, size = PHONE, args = [] } = {}) {
  const device = desktop
    ? { viewport: { width: 900, height: 700 }, screen: { width: 900, height: 700 },
        deviceScaleFactor: 1, isMobile: false, hasTouch: false }
    : { viewport: { width: size.width, height: size.height },
        screen: { width: size.width, height: size.height },
        deviceScaleFactor: PHONE.deviceScaleFactor, isMobile: true, hasTouch: true,
        userAgent:
          'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
          'Chrome/120.0 Mobile Safari/537.36' };
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-default-apps',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      // Every host name resolves nowhere: the page can reach only the local server.
      '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1',
      ...args,
    ],
    ...device,
  });
  // And nothing but 127.0.0.1 gets through, whatever the page asks for.
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.hostname === '127.0.0.1' || url.protocol === 'data:' || url.protocol === 'blob:')
      return route.continue();
    return route.abort('blockedbyclient');
  });
  return context;
}

/// Sends `cmd` to the game's query hook and returns its answer.
export async function query(page, cmd) {
  const text = await page.evaluate(
    (c) => Module.ccall('pc_query', 'string', ['string'], [JSON.stringify(c)]),
    cmd,
  );
  return JSON.parse(text);
}

/// Waits `n` of the browser's animation frames (the game runs one frame in each).
export async function frames(page, n = 1) {
  await page.evaluate(
    (count) =>
      new Promise((done) => {
        let left = count;
        const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
        requestAnimationFrame(tick);
      }),
    n,
  );
}

/// Waits until `fn` (async, returning a value) gives something truthy, checking after every
/// frame, for at most `maxFrames` frames. Returns that value. A check is a few queries, a frame of
/// software WebGL on a tablet's screen most of a second: looking less often only waits longer.
export async function until(page, fn, what, maxFrames = 1200) {
  for (let f = 0; f < maxFrames; ++f) {
    const v = await fn();
    if (v) return v;
    await frames(page, 1);
  }
  throw new Error(`gave up waiting for ${what}`);
}

/// What the player sees, as the game reports it (which interface objects, cards and seats are
/// shown, where, and how faded each panel is), and the game's clock (seconds of frame time).
/// `beating` names objects that move for ever by design (a panel's pulsing button, its spinning
/// glow): they, and what lies on them (the button's label), are left out.
function looks(page, beating) {
  return page.evaluate((beating) => {
    const ask = (cmd) => JSON.parse(Module.ccall('pc_query', 'string', ['string'], [JSON.stringify(cmd)]));
    // What is hidden may go on moving (a tutorial hand waiting for its turn): only what is shown.
    const find = (type) => (ask({ cmd: 'find', type }).objects || []).filter((o) => o.active);
    const ui = ['Button', 'Image', 'Text', 'DraggableObject'].map(find);
    const beats = ui.flat().filter((o) => beating.includes(o.name) && o.rect);
    const onBeat = (o) => beats.some((b) => o === b || o.name === b.name ||
      (b.name !== 'Glow' && o.screen && o.screen[0] >= b.rect[0] && o.screen[0] <= b.rect[0] + b.rect[2] &&
        o.screen[1] >= b.rect[1] && o.screen[1] <= b.rect[1] + b.rect[3]));
    const seen = JSON.stringify([
      ...ui.map((list) => list.filter((o) => !onBeat(o)).map((o) => [o.id, o.rect, o.screen])),
      find('Slots').map((o) => [o.id, o.screen, o.fields.HoldPosScreen]),
      find('CanvasGroup').map((o) => [o.id, o.fields.alpha]),
    ]);
    return { seen, time: ask({ cmd: 'screen' }).time };
  }, beating);
}

/// Waits until the screen has come to rest: panels opened or closed, cards and the view still,
/// nothing fading; that is, nothing has changed for `still` seconds of the game's time (a panel
/// that opens after a short delay has begun by then), leaving out the `beating` objects (see
/// looks). At most `maxFrames` frames, after which it goes on as a plain wait of that many frames
/// would, so that something else that never stops costs no more than such a wait. Returns the
/// frames it waited.
export async function settled(page, maxFrames, { still = 0.5, beating = [] } = {}) {
  let last = await looks(page, beating);
  let since = last.time;
  for (let f = 1; f <= maxFrames; ++f) {
    await frames(page, 1);
    const now = await looks(page, beating);
    if (now.seen !== last.seen) since = now.time;
    else if (now.time - since >= still) return f;
    last = now;
  }
  return maxFrames;
}

/// Logical screen pixels (1080 x 1920, origin bottom-left, y up) to CSS pixels of the page,
/// through the same letterbox the game draws with.
export async function toPage(page, [x, y]) {
  // The game's logical screen takes the canvas's shape (docs/automation.md): it asks the game.
  const [w, h] = (await query(page, { cmd: 'screen' })).size;
  return page.evaluate(
    ([lx, ly, lw, lh]) => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const s = Math.min(r.width / lw, r.height / lh);
      const ox = (r.width - lw * s) / 2;
      const oy = (r.height - lh * s) / 2;
      return { x: r.left + ox + lx * s, y: r.top + oy + (lh - ly) * s };
    },
    [x, y, w, h],
  );
}

/// Real touches through the browser's input pipeline (DevTools protocol): each call is one touch
/// event with the given fingers down ([{x, y, id}] in CSS pixels).
export class Fingers {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }
  static async on(page) {
    return new Fingers(page, await page.context().newCDPSession(page));
  }
  async send(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  /// One finger from `from` to `to` (CSS pixels) in `steps` moves, a frame apart.
  async drag(from, to, steps = 12) {
    await this.send('touchStart', [{ ...from, id: 1 }]);
    await frames(this.page, 2);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.send('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }]);
      await frames(this.page, 2);
    }
    await frames(this.page, 3);
    await this.send('touchEnd', []);
    await frames(this.page, 2);
  }
  async tap(at) {
    await this.send('touchStart', [{ ...at, id: 1 }]);
    await frames(this.page, 2);
    await this.send('touchEnd', []);
    await frames(this.page, 2);
  }
}
