// The page's main-thread tasks from the start of a first visit to the game's first frame, read from
// a Chromium trace (unthrottled, software WebGL, the GPU started first as in web/lighthouse.mjs):
// every task over MIN ms with what ran in it, and the game's start-up steps with their times.
// TRACE_OUT=file.json also writes the whole trace, TRACE_CATEGORIES=a,b adds trace categories
// (gpu, viz, ...), THROTTLE=1 applies Lighthouse's slow profile (below), PROFILE=N
// lists the N functions that took the most time, TRACE_AFTER=MS traces that long after the first
// frame (default 300), EXTRA_ARGS='--switch ...' starts the browser with more switches (e.g.
// --js-flags=--no-wasm-lazy-compilation: every function compiled while the program downloads,
// instead of at its first call). A tool for the start-up's long tasks.
//
//   node web/startup-trace.mjs SITE_DIR [MIN_MS]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launchPhone } from './tests/phone.mjs';
import { serve } from './serve.mjs';

const site = resolve(process.argv[2] || '../build/web/site');
const min = Number(process.argv[3] || 8);
const server = await serve(site, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'pc-trace-'));
const context = await launchPhone(profile, {
  args: process.env.EXTRA_ARGS ? process.env.EXTRA_ARGS.split(' ') : [],
});
try {
  const warm = await context.newPage();
  await warm.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
  const page = await context.newPage();
  await warm.close();
  const cdp = await context.newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', {
    traceConfig: { includedCategories: [...(process.env.TRACE_CATEGORIES ? process.env.TRACE_CATEGORIES.split(',') : []), 'devtools.timeline', 'v8.execute', 'v8', 'blink.user_timing',
      'disabled-by-default-devtools.timeline', 'loading', 'toplevel', 'disabled-by-default-v8.compile'] },
    transferMode: 'ReportEvents',
  });
  // THROTTLE=1: Lighthouse's slow profile applied for real (its devtools throttling: 4x slower
  // CPU, 562.5 ms request latency, 1,474.6 kbit/s down, 607.5 kbit/s up).
  if (process.env.THROTTLE) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 562.5, downloadThroughput: 1474.56 * 1024 / 8,
      uploadThroughput: 607.5 * 1024 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  // PROFILE=N: also a sampled profile of the page's JavaScript and WebAssembly up to the first
  // frame, its N functions with the most time of their own and in all they call.
  if (process.env.PROFILE) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await cdp.send('Profiler.start');
  }
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('placecards-first-frame').length > 0,
    null, { timeout: 60000, polling: 50 });
  await page.waitForTimeout(Number(process.env.TRACE_AFTER || 300));
  const profile = process.env.PROFILE ? (await cdp.send('Profiler.stop')).profile : null;
  if (profile && process.env.PROFILE_OUT) writeFileSync(process.env.PROFILE_OUT, JSON.stringify(profile));
  const first = await page.evaluate(() => performance.getEntriesByName('placecards-first-frame')[0].startTime);
  const steps = await page.evaluate(() => Module.pcStartUpSteps || []);
  await cdp.send('Tracing.end');
  await done;
  if (process.env.TRACE_OUT) writeFileSync(process.env.TRACE_OUT, JSON.stringify({ traceEvents: events }));
  // The renderer's main thread: the thread named CrRendererMain of the process whose navigation
  // this was.
  const names = events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const nav = events.find((e) => e.name === 'navigationStart' || e.name === 'TracingStartedInBrowser');
  let best = null;
  for (const n of names) {
    const tasks = events.filter((e) => e.pid === n.pid && e.tid === n.tid && e.name === 'RunTask');
    if (!best || tasks.length > best.tasks.length) best = { pid: n.pid, tid: n.tid, tasks };
  }
  const mine = events.filter((e) => e.pid === best.pid && e.tid === best.tid && e.ph === 'X');
  const t0 = Math.min(...mine.map((e) => e.ts));
  console.log(`first frame at ${first.toFixed(0)} ms (page clock)`);
  let total = 0;
  for (const t of best.tasks.sort((a, b) => a.ts - b.ts)) {
    const ms = t.dur / 1000;
    if (ms > 12.5) total += ms - 12.5;
    if (ms < min) continue;
    const inside = mine.filter((e) => e !== t && e.ts >= t.ts && e.ts + (e.dur || 0) <= t.ts + t.dur && (e.dur || 0) > 1000 * Math.max(1, min / 4));
    const what = inside.slice(0, 8).map((e) => `${e.name}${e.args?.data?.url ? '(' + e.args.data.url.split('/').pop().slice(0, 24) + ')' : ''}${e.args?.data?.functionName ? ':' + e.args.data.functionName : ''} ${(e.dur / 1000).toFixed(1)}`);
    console.log(`${((t.ts - t0) / 1000).toFixed(0).padStart(6)} ms  ${ms.toFixed(1).padStart(6)} ms  ${what.join(' | ')}`);
  }
  if (profile) {
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const parent = new Map();
    for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
    const dt = new Map();
    profile.samples.forEach((id, i) => dt.set(id, (dt.get(id) || 0) + (profile.timeDeltas[i + 1] || 0) / 1000));
    const own = new Map(), all = new Map();
    const name = (n) => n.callFrame.functionName || '(anonymous)';
    for (const [id, ms] of dt) {
      const n = byId.get(id);
      own.set(name(n), (own.get(name(n)) || 0) + ms);
      const seen = new Set();
      for (let k = id; k !== undefined; k = parent.get(k)) {
        const f = name(byId.get(k));
        if (!seen.has(f)) { seen.add(f); all.set(f, (all.get(f) || 0) + ms); }
      }
    }
    const top = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, Number(process.env.PROFILE))
      .map(([f, ms]) => `${f.slice(0, 60)} ${ms.toFixed(1)}`).join('\n    ');
    console.log(`own time (ms):\n    ${top(own)}`);
    console.log(`with what it calls (ms):\n    ${top(all)}`);
  }
  console.log('start-up steps (ms): ' + steps.map(([w, ms]) => `${w} ${ms.toFixed(1)}`).join(', '));
  console.log(`tasks' time over 12.5 ms each (x4 is the blocking time Lighthouse would count): ${total.toFixed(0)} ms`);
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
