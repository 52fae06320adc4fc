// Lighthouse on the built site, served here, in Debian's Chromium (headless, software WebGL):
// the mobile preset twice, once with its simulated slow 4G and 4x slower CPU (the scores), once
// with that profile applied for real (the time the game's first frame is drawn, from the page's
// `performance.mark('placecards-first-frame')`). Each run is a first visit (empty storage, no
// worker). Run by `make lighthouse`; reports are written beside the site.
//
// A phone's browser has its GPU running before any page asks for WebGL; this machine's software
// GPU (SwiftShader, in Chromium's GPU process) starts only at the first WebGL context a browser
// makes, some 0.6 s blocked on the page's main thread, which Lighthouse would count four times
// over as the phone's own work. So the browser first makes one WebGL context on a blank page, and
// the measured page starts where a phone's would. The same run without that is also made and its
// Performance printed ("cold GPU"), so the figure is in view.
//
//   node web/lighthouse.mjs SITE_DIR [REPORT_DIR]
import { existsSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const site = resolve(process.argv[2] || '../build/web/site');
const reports = resolve(process.argv[3] || join(site, '..'));
if (!existsSync(join(site, 'index.html'))) {
  console.error(`lighthouse: nothing built in ${site} (make web)`);
  process.exit(1);
}

function chromiumPath() {
  for (const p of [process.env.PLACECARDS_CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium'])
    if (p && existsSync(p)) return p;
  throw new Error('Chromium is missing (Debian: apt install chromium)');
}

const MARK = 'placecards-first-frame';

// Starts the browser's GPU: one WebGL 2 context on a blank page, closed again. Returns the time
// the context took to make (ms).
async function warmGpu(port) {
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  try {
    const page = await browser.contexts()[0].newPage();
    const ms = await page.evaluate(() => {
      const t0 = performance.now();
      const ok = !!document.createElement('canvas').getContext('webgl2');
      return ok ? performance.now() - t0 : null;
    });
    await page.close();
    return ms;
  } finally {
    await browser.close();
  }
}

async function run(url, label, throttlingMethod, warm = true) {
  const chrome = await chromeLauncher.launch({
    chromePath: chromiumPath(),
    chromeFlags: [
      '--headless=new', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // Every host name resolves nowhere: the page can reach only the local server.
      '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1',
      // Chromium refuses to start as root with its sandbox on.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  try {
    const gpuStart = warm ? await warmGpu(chrome.port) : null;
    const result = await lighthouse(url, {
      port: chrome.port, output: 'html', logLevel: 'error', throttlingMethod,
    });
    writeFileSync(join(reports, `lighthouse-${label}.html`), result.report);
    writeFileSync(join(reports, `lighthouse-${label}.json`), JSON.stringify(result.lhr));
    const lhr = result.lhr;
    if (lhr.runtimeError) throw new Error(`${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    const mark = (lhr.audits['user-timings']?.details?.items || []).find((i) => i.name === MARK);
    const score = (id) => Math.round(100 * (lhr.categories[id]?.score ?? 0));
    return {
      performance: score('performance'), accessibility: score('accessibility'),
      bestPractices: score('best-practices'), seo: score('seo'),
      gpuStart,
      firstFrame: mark ? mark.startTime : null,
      fcp: lhr.audits['first-contentful-paint'].numericValue,
      lcp: lhr.audits['largest-contentful-paint'].numericValue,
      tbt: lhr.audits['total-blocking-time'].numericValue,
      bytes: lhr.audits['total-byte-weight'].numericValue,
      failed: Object.values(lhr.categories).flatMap((c) => c.auditRefs
        .map((r) => lhr.audits[r.id])
        .filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== 'informative'
          && a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
        .map((a) => `${c.id}/${a.id}`)),
    };
  } finally {
    await chrome.kill();
  }
}

const server = await serve(site, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/`;
try {
  const simulated = await run(url, 'mobile', 'simulate');
  const applied = await run(url, 'mobile-applied', 'devtools');
  const cold = await run(url, 'mobile-cold', 'simulate', false);
  const s = (ms) => (ms === null ? 'not drawn' : `${(ms / 1000).toFixed(2)} s`);
  console.log('Lighthouse 12, mobile preset (slow 4G, 4x slower CPU), first visit:');
  console.log(`  Performance     ${simulated.performance}`);
  console.log(`  Accessibility   ${simulated.accessibility}`);
  console.log(`  Best Practices  ${simulated.bestPractices}`);
  console.log(`  SEO             ${simulated.seo}`);
  console.log(`  first contentful paint ${s(simulated.fcp)}, largest ${s(simulated.lcp)}, ` +
    `total blocking time ${Math.round(simulated.tbt)} ms, ${(simulated.bytes / 1024).toFixed(0)} KiB sent`);
  console.log(`  ${MARK}: ${s(applied.firstFrame)} on the profile applied ` +
    `(Performance ${applied.performance} that way), ${s(simulated.firstFrame)} unthrottled`);
  console.log(`  with a cold GPU (the browser's first WebGL context made by the page, ` +
    `${Math.round(simulated.gpuStart)} ms here): Performance ${cold.performance}, ` +
    `total blocking time ${Math.round(cold.tbt)} ms`);
  if (simulated.failed.length) console.log(`  audits below 90: ${simulated.failed.join(', ')}`);
  console.log(`  reports: ${join(reports, 'lighthouse-mobile.html')}, lighthouse-mobile-applied.html, lighthouse-mobile-cold.html`);
} finally {
  server.close();
}
