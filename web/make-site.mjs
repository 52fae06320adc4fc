// Finishes the browser build into the folder that is served: the game's files and icons under
// content-hashed names (so they can be cached for a year), the page, the web app manifest and
// the offline worker written with those names, and Brotli and gzip copies of every file that
// compression makes smaller (the server picks the one the browser accepts).
//
//   node web/make-site.mjs --game DIR --icons DIR --web DIR --out DIR [--brotli PATH] [--gzip PATH]
//                          [--sizes FILE]
//
// --game holds placecards.js/.wasm/.data, --icons the PNGs of placecards-icons, --web the page,
// manifest and worker templates. Prints the sizes and what a first visit downloads.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['game', 'icons', 'web', 'out'])
  if (!args[need]) {
    console.error('usage: node web/make-site.mjs --game DIR --icons DIR --web DIR --out DIR [--brotli PATH] [--gzip PATH]');
    process.exit(2);
  }

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const GAME = ['placecards.js', 'placecards.wasm', 'placecards.data'];
const icons = readdirSync(args.icons).filter((n) => n.endsWith('.png')).sort();
if (!icons.includes('icon-512.png')) throw new Error(`no icons in ${args.icons}`);

// The old build's files go: a site holds one build.
rmSync(args.out, { recursive: true, force: true });
mkdirSync(args.out, { recursive: true });

const names = {};  // plain name -> hashed name
const digests = {};  // served name -> SHA-256
for (const [dir, list] of [[args.game, GAME], [args.icons, icons]])
  for (const name of list) {
    const bytes = readFileSync(join(dir, name));
    const digest = sha256(bytes);
    const ext = extname(name);
    const hashed = `${name.slice(0, -ext.length)}.${digest.slice(0, 12)}${ext}`;
    writeFileSync(join(args.out, hashed), bytes);
    names[name] = hashed;
    digests[hashed] = digest;
  }

const fill = (text, extra) =>
  text.replace(/\{\{([A-Za-z0-9_.-]+)\}\}/g, (all, key) => {
    if (key in extra) return extra[key];
    if (key in names) return names[key];
    throw new Error(`unknown placeholder ${all}`);
  });
const template = (name) => readFileSync(join(args.web, name), 'utf8');

const manifest = fill(template('manifest.webmanifest'), {});
JSON.parse(manifest);
// The build's name: everything it serves, so any change gives a new one.
const build = sha256(
  JSON.stringify([Object.entries(digests).sort(), manifest, template('index.html'), template('sw.js')]),
).slice(0, 12);
const page = fill(template('index.html'), {
  BUILD: build,
  FILES: JSON.stringify(Object.fromEntries(GAME.map((n) => [n, names[n]]))),
});
writeFileSync(join(args.out, 'manifest.webmanifest'), manifest);
writeFileSync(join(args.out, 'index.html'), page);

const precache = [
  { url: './', sha256: sha256(page), hashed: false },
  { url: 'manifest.webmanifest', sha256: sha256(manifest), hashed: false },
  ...Object.entries(digests).map(([url, digest]) => ({ url, sha256: digest, hashed: true })),
];
writeFileSync(join(args.out, 'sw.js'), fill(template('sw.js'), {
  BUILD: build,
  FILES: JSON.stringify(precache, null, 2),
}));

// Compressed copies, kept where they are smaller (PNGs are compressed already).
const sizes = [];
for (const name of readdirSync(args.out).sort()) {
  const path = join(args.out, name);
  const raw = statSync(path).size;
  const row = { name, raw, gzip: null, br: null };
  if (name.endsWith('.png')) {
    sizes.push(row);
    continue;
  }
  if (args.gzip) execFileSync(args.gzip, ['-9', '-n', '-k', '-f', path]);
  else writeFileSync(path + '.gz', gzipSync(readFileSync(path), { level: 9 }));
  if (args.brotli) execFileSync(args.brotli, ['-q', '11', '-f', '-o', path + '.br', path]);
  for (const [ext, key] of [['.gz', 'gzip'], ['.br', 'br']]) {
    let size;
    try {
      size = statSync(path + ext).size;
    } catch {
      continue;
    }
    if (size < raw) row[key] = size;
    else rmSync(path + ext);
  }
  sizes.push(row);
}

const kb = (n) => (n === null ? '-' : (n / 1024).toFixed(1));
const report = [`make-site: build ${build} in ${args.out}`,
  `  ${'file'.padEnd(34)} ${'bytes'.padStart(10)} ${'gzip KiB'.padStart(9)} ${'br KiB'.padStart(8)}`];
for (const r of sizes)
  report.push(`  ${r.name.padEnd(34)} ${String(r.raw).padStart(10)} ${kb(r.gzip).padStart(9)} ${kb(r.br).padStart(8)}`);
// What a first visit sends at most: every file once (the worker keeps what the page downloaded),
// Brotli where there is a copy.
const sent = sizes.reduce((sum, r) => sum + (r.br ?? r.gzip ?? r.raw), 0);
report.push(`  first visit, compressed: ${kb(sent)} KiB`);
console.log(report.join('\n'));
if (args.sizes) writeFileSync(args.sizes, report.join('\n') + '\n');
