// Cuts the game's fonts down to the letters the browser game can show, so the first download
// stays small: Latin-1 (names), the typographic marks the glyph atlas bakes beside it (see
// src/platform/GlyphAtlas.cpp) and every character of the content's texts.
//
//   node web/font-subset.mjs PYFTSUBSET OUT_DIR DATA_DIR FONT.ttf...
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

const [pyftsubset, out, dataDir, ...fonts] = process.argv.slice(2);
if (!pyftsubset || !out || !dataDir || fonts.length === 0) {
  console.error('usage: node web/font-subset.mjs PYFTSUBSET OUT_DIR DATA_DIR FONT.ttf...');
  process.exit(2);
}

const codepoints = new Set();
const range = (a, b) => {
  for (let c = a; c <= b; ++c) codepoints.add(c);
};
range(0x20, 0x7e);
range(0xa0, 0xff);
// Dashes, quotes, bullet, ellipsis, times, arrow, star and heart.
for (const c of [0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2026, 0x00d7, 0x2192,
  0x2605, 0x2665])
  codepoints.add(c);

// Every string in the content (names, hints, labels), parsed so escapes count as what they mean.
function strings(value) {
  if (typeof value === 'string') for (const ch of value) codepoints.add(ch.codePointAt(0));
  else if (Array.isArray(value)) value.forEach(strings);
  else if (value && typeof value === 'object')
    for (const [k, v] of Object.entries(value)) {
      strings(k);
      strings(v);
    }
}
function walk(dir) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path);
    else if (name.endsWith('.json')) strings(JSON.parse(readFileSync(path, 'utf8')));
  }
}
walk(dataDir);
// Line breaks and tabs are laid out, never drawn.
for (const c of [0x09, 0x0a, 0x0d]) codepoints.delete(c);

mkdirSync(out, { recursive: true });
const list = [...codepoints].sort((a, b) => a - b).map((c) => 'U+' + c.toString(16).padStart(4, '0'));
writeFileSync(join(out, 'codepoints.txt'), list.join('\n') + '\n');
for (const font of fonts) {
  const target = join(out, basename(font));
  // The glyph atlas draws outlines at one size: no hinting, and no layout tables it never reads.
  execFileSync(pyftsubset, [font, `--unicodes=${list.join(',')}`, '--no-hinting',
    '--layout-features=', '--drop-tables+=FFTM', `--output-file=${target}`], { stdio: 'inherit' });
  console.log(`font-subset: ${basename(font)} ${statSync(font).size} -> ${statSync(target).size} bytes`);
}
