// browser.mjs -- what the browser test and the measurements share: a static server for build/web on a free
// 127.0.0.1 port (it counts every byte it sends), Debian's chromium started through playwright-core (never a
// downloaded browser), the game's debug hooks, and pixel checks on PNG screenshots.
import { createServer } from 'node:http';
import { readFile, mkdtemp } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build/web');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

// Serves `dir` on 127.0.0.1 at a free port, and `extra` files by name ({'/x.json': text}) beside it; `sent`
// lists every answered request with its size and its gzipped size.
export async function serve(dir = root, extra = {}) {
  const sent = [];
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (file !== dir && !file.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
    try {
      const body = name in extra ? Buffer.from(extra[name]) : await readFile(file);
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
      // Compressed on first reading, after the load: compressing here would hold up the page's next request.
      let gzipped;
      sent.push({ name, bytes: body.length, get gzipped() { return (gzipped ??= zlib.gzipSync(body, { level: 9 }).length); } });
    } catch {
      res.writeHead(404).end();
      sent.push({ name, bytes: 0, gzipped: 0, missing: true });
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, sent, close: () => new Promise((resolve) => server.close(resolve)) };
}

// The chromium on PATH (Debian's package), or null when there is none.
export function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim() || null;
    } catch { /* not this one */ }
  }
  return null;
}

export const chromiumFlags = [
  '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader',
];

// A persistent profile (so the page's storage survives a reload) in a fresh temporary folder.
export async function launch({ width = 720, height = 1280 } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH');
  const profile = await mkdtemp(path.join(tmpdir(), 'hookle-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath, headless: true, args: chromiumFlags, viewport: { width, height }, deviceScaleFactor: 1,
  });
  return { context, profile };
}

// The game's debug hooks (src/web/DebugHooks.cpp), read in the page.
export const hooks = {
  pieces: (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._hookle_debug_pieces()))),
  element: (page, name) => page.evaluate((n) => JSON.parse(Module.UTF8ToString(
    Module.ccall('hookle_debug_element', 'number', ['string'], [n]))), name),
  text: (page, name) => page.evaluate((n) => JSON.parse(Module.UTF8ToString(
    Module.ccall('hookle_debug_text', 'number', ['string'], [n]))), name),
  storeInt: (page, key, fallback) => page.evaluate(([k, f]) =>
    Module.ccall('hookle_debug_store_int', 'number', ['string', 'number'], [k, f]), [key, fallback]),
  storeText: (page, key) => page.evaluate((k) => JSON.parse(Module.UTF8ToString(
    Module.ccall('hookle_debug_store_text', 'number', ['string'], [k]))), key),
  remote: (page, key) => page.evaluate((k) => JSON.parse(Module.UTF8ToString(
    Module.ccall('hookle_debug_remote', 'number', ['string'], [k]))), key),
  scene: (page) => page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun
      ? JSON.parse(Module.UTF8ToString(Module._hookle_debug_scene())) : ''),
};

// A point of the game's screen (drawing-buffer pixels, origin bottom-left) as a page point in CSS pixels.
export async function toPage(page, point, screen) {
  const rect = await page.evaluate(() => {
    const r = document.querySelector('#canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return {
    x: rect.left + (point.x * rect.width) / screen.width,
    y: rect.top + ((screen.height - point.y) * rect.height) / screen.height,
  };
}

// Waits until `probe` returns a truthy value (polled every 50 ms); throws `what` after `ms`.
export async function waitFor(probe, what, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
