// measure.mjs -- the browser build's figures, each the median of 5 runs, every run in a fresh profile of Debian's
// chromium (software WebGL2) at a 720 x 1280 viewport:
//   transfer   every file the page loads, gzipped and summed (goal <= 1.0 MB)
//   first frame navigation start to the game's first drawn frame (goal < 700 ms)
//   frame time the steady interval between animation frames on the largest level (goal < 40 ms median), and
//              what each frame costs the page's main thread
//   JS heap    used JavaScript heap after the load
//   renderer   resident memory of the page's renderer process (and of the GPU process drawing its WebGL)
//              after the load, and on the largest level
//   node tests/web/measure.mjs [--runs N] [--json FILE] [--dir BUILD]   (BUILD: another build of the page)
import { readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { rm } from 'node:fs/promises';
import path from 'node:path';
import { serve, launch, hooks, waitFor, findChromium, root } from './browser.mjs';

const arg = (name, fallback) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : fallback);
const runs = Number(arg('--runs', 5));
const jsonOut = arg('--json', null);
const buildDir = path.resolve(arg('--dir', root));
const largestLevel = 'Level100';  // the level with the most pieces and cells (assets/levels/level_100.json)

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Resident kilobytes of the largest chromium process of `profile` of type `type` (chromium rewrites its command
// line as one space-joined title). The page's renderer is the largest: the others are blank or the browser's UI.
function residentKb(profile, type) {
  let largest = 0;
  for (const dir of execFileSync('sh', ['-c', 'ls /proc | grep -E "^[0-9]+$"'], { encoding: 'utf8' }).split('\n')) {
    if (!dir) continue;
    try {
      const line = readFileSync(`/proc/${dir}/cmdline`, 'utf8').replaceAll('\0', ' ');
      if (!line.includes(`--type=${type} `) || !line.includes(profile) || line.includes('--top-chrome-webui')) continue;
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${dir}/status`, 'utf8'));
      if (rss) largest = Math.max(largest, Number(rss[1]));
    } catch { /* the process ended */ }
  }
  return largest;
}

// Animation-frame intervals over `ms` in the page, in milliseconds.
const frameIntervals = (page, ms) => page.evaluate((duration) => new Promise((resolve) => {
  const times = [];
  const end = performance.now() + duration;
  const step = (t) => { times.push(t); if (t < end) requestAnimationFrame(step); else resolve(times); };
  requestAnimationFrame(step);
}).then((times) => times.slice(1).map((t, i) => t - times[i])), ms);

async function measureOnce() {
  const server = await serve(buildDir);
  const { context, profile } = await launch({ width: 720, height: 1280 });
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitFor(async () => (await hooks.scene(page)) === 'Level1', 'level 1', 30000);
    await page.waitForFunction(() => performance.getEntriesByName('hookle-first-frame').length > 0);
    const firstFrame = await page.evaluate(() => performance.getEntriesByName('hookle-first-frame')[0].startTime);
    await page.waitForTimeout(1000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const metrics = Object.fromEntries((await cdp.send('Performance.enable').then(() =>
      cdp.send('Performance.getMetrics'))).metrics.map((m) => [m.name, m.value]));
    const transfer = server.sent.reduce((sum, s) => sum + s.gzipped, 0);
    const files = server.sent.map((s) => `${s.name} ${s.bytes} B (${s.gzipped} gzipped)`);
    const rendererKb = residentKb(profile, 'renderer');
    const gpuKb = residentKb(profile, 'gpu-process');

    await page.evaluate((name) => Module.ccall('hookle_debug_open_scene', null, ['string'], [name]), largestLevel);
    await waitFor(async () => (await hooks.scene(page)) === largestLevel, largestLevel, 15000);
    await page.waitForTimeout(1500);  // the level's entrance
    const intervals = await frameIntervals(page, 3000);
    const work = [];
    for (let i = 0; i < 30; i++) {
      work.push(await page.evaluate(() => Module._hookle_debug_frame_work_ms()));
      await page.waitForTimeout(30);
    }
    return {
      transferBytes: transfer, files, firstFrameMs: firstFrame, frameMs: median(intervals),
      frameWorkMs: median(work), jsHeapBytes: metrics.JSHeapUsedSize, rendererRssKb: rendererKb, gpuRssKb: gpuKb,
      rendererRssAfterLevelKb: residentKb(profile, 'renderer'),
    };
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
    await server.close();
  }
}

if (!findChromium()) {
  console.log('web: measurements skipped -- no chromium on PATH');
  process.exit(0);
}
const results = [];
for (let i = 0; i < runs; i++) {
  const r = await measureOnce();
  results.push(r);
  console.log(`run ${i + 1}: transfer ${(r.transferBytes / 1e6).toFixed(3)} MB, first frame ${r.firstFrameMs.toFixed(0)} ms, ` +
              `frame ${r.frameMs.toFixed(1)} ms (work ${r.frameWorkMs.toFixed(1)} ms), JS heap ` +
              `${(r.jsHeapBytes / 1e6).toFixed(1)} MB, renderer ${(r.rendererRssKb / 1024).toFixed(0)} MB, ` +
              `GPU process ${(r.gpuRssKb / 1024).toFixed(0)} MB`);
}
const pick = (key) => median(results.map((r) => r[key]));
const summary = {
  runs, transferMB: pick('transferBytes') / 1e6, firstFrameMs: pick('firstFrameMs'), frameMs: pick('frameMs'),
  frameWorkMs: pick('frameWorkMs'), jsHeapMB: pick('jsHeapBytes') / 1e6, rendererRssMB: pick('rendererRssKb') / 1024,
  rendererRssAfterLevelMB: pick('rendererRssAfterLevelKb') / 1024, gpuRssMB: pick('gpuRssKb') / 1024,
  files: results[0].files,
};
console.log(`median of ${runs}: transfer ${summary.transferMB.toFixed(3)} MB (goal <= 1.0), first frame ` +
            `${summary.firstFrameMs.toFixed(0)} ms (goal < 700), frame on ${largestLevel} ${summary.frameMs.toFixed(1)} ms ` +
            `(goal < 40; main-thread work ${summary.frameWorkMs.toFixed(1)} ms), JS heap ${summary.jsHeapMB.toFixed(1)} MB, ` +
            `renderer RSS ${summary.rendererRssMB.toFixed(0)} MB (${summary.rendererRssAfterLevelMB.toFixed(0)} MB on ` +
            `${largestLevel}), GPU process RSS ${summary.gpuRssMB.toFixed(0)} MB`);
for (const f of summary.files) console.log(`  ${f}`);
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(summary, null, 2) + '\n');
