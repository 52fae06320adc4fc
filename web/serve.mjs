// Serves the browser build's folder over HTTP the way the game needs it:
// - the right types (WebAssembly as application/wasm, so it compiles while it downloads; the
//   manifest as application/manifest+json);
// - the Brotli or gzip copy made by the build when the browser accepts it (Content-Encoding),
//   the file as it is otherwise;
// - content-hashed files (name.<12 hex digits>.ext) cached for a year, as they never change;
//   the page, the manifest and the offline worker revalidated on every visit (ETag), so a new
//   build is seen at once.
// Used by `make serve-web` and the browser tests.
//
//   node web/serve.mjs SITE_DIR [PORT] [HOST]     (defaults: 8080, 127.0.0.1)
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

/// How long a browser may keep `name` without asking again.
export function cacheControl(name) {
  return HASHED.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

/// The encodings of `accept` (an Accept-Encoding header) we have copies for, best first.
function encodings(accept) {
  const ok = new Set();
  for (const part of String(accept || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && Number(q.slice(2)) <= 0) continue;
    ok.add(token);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => ok.has(name));
}

function statFile(path) {
  try {
    const st = statSync(path);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

/// Starts serving `root` on host:port (port 0 picks a free one). Resolves to the server;
/// `server.root` may be changed later to serve another folder (a new build).
export function serve(root, port = 8080, host = '127.0.0.1') {
  const server = createServer((req, res) => {
    const base = resolve(server.root);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { allow: 'GET, HEAD' }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    // Nothing outside the folder is served, whatever the request says.
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      return;
    }
    const st = statFile(file);
    if (!st) {
      res.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
      return;
    }
    let send = file, size = st.size, encoding = null;
    for (const [name, ext] of encodings(req.headers['accept-encoding'])) {
      const packed = statFile(file + ext);
      if (packed) {
        send = file + ext;
        size = packed.size;
        encoding = name;
        break;
      }
    }
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'content-type': TYPES[extname(file)] || 'application/octet-stream',
      'cache-control': cacheControl(file),
      etag,
      vary: 'Accept-Encoding',
      'x-content-type-options': 'nosniff',
    };
    if (encoding) headers['content-encoding'] = encoding;
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['content-length'] = size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(send).pipe(res);
  });
  server.root = root;
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT] [HOST]');
    process.exit(2);
  }
  const server = await serve(root, Number(port), host);
  const p = server.address().port;
  console.log(`Placecards is served from ${resolve(root)}`);
  if (host === '0.0.0.0' || host === '::') {
    console.log(`  on this machine: http://127.0.0.1:${p}/`);
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === 'IPv4' && !a.internal) console.log(`  on a phone on this network: http://${a.address}:${p}/`);
  } else {
    console.log(`  open http://${host}:${p}/  (Ctrl-C stops)`);
  }
}
