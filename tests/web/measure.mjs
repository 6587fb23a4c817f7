// measure.mjs -- the browser build's figures, each the median of 5 runs, every run in a fresh profile of Debian's
// chromium (software WebGL2) at a 720 x 1280 viewport:
//   transfer   every file the page loads, gzipped and summed (goal <= 1.0 MB)
//   first frame navigation start to the game's first drawn frame (goal < 700 ms)
//   frame time the steady interval between animation frames on the largest level (goal < 40 ms median), and
//              what each frame costs the page's main thread
//   JS heap    used JavaScript heap after the load
//   renderer   resident memory of the page's renderer process (and of the GPU process drawing its WebGL)
//              after the load, and on the largest level
//   drawn      frames drawn per second on level 1 while nothing moves (before the first tap) and with only its
//              clock running (after the first tap's piece has left), and the GPU process's CPU time a second
//              while nothing moves; a build without the drawn-frame hook draws every animation frame
//   boot       when each file the page loads was in (its response end) and when each step of the boot
//              ended (the page's "hookle-boot-*" marks: main entered, session, renderers, start scene), from
//              navigation start, up to the first drawn frame
//   GPU/frame  the GPU process's CPU time (user + system, where SwiftShader rasterises the WebGL) per drawn
//              frame on level 1 and on the largest level, with every frame drawn: the largest level as it opens,
//              and a little later, once a booster tutorial panel over it (if one opens) is closed
//   turning    the main thread's work a frame on the largest level while a drag turns its cluster
//   reference  the GPU process's CPU per frame on reference.html, a canvas cleared every frame, and with one
//              opaque full-screen quad drawn over it: the floor of this machine's software WebGL
//   node tests/web/measure.mjs [--runs N] [--json FILE] [--dir BUILD] [--start-only]
//   (BUILD: another build of the page; --start-only: the transfer, the boot and the first frame alone)
import { readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { rm } from 'node:fs/promises';
import path from 'node:path';
import { serve, launch, hooks, waitFor, findChromium, root, toPage } from './browser.mjs';

const arg = (name, fallback) => (process.argv.includes(name) ? process.argv[process.argv.indexOf(name) + 1] : fallback);
const runs = Number(arg('--runs', 5));
const jsonOut = arg('--json', null);
const buildDir = path.resolve(arg('--dir', root));
const startOnly = process.argv.includes('--start-only');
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

// The process id of the largest chromium process of `profile` of type `type`, or 0.
function processId(profile, type) {
  let best = 0, largest = -1;
  for (const dir of execFileSync('sh', ['-c', 'ls /proc | grep -E "^[0-9]+$"'], { encoding: 'utf8' }).split('\n')) {
    if (!dir) continue;
    try {
      const line = readFileSync(`/proc/${dir}/cmdline`, 'utf8').replaceAll('\0', ' ');
      if (!line.includes(`--type=${type} `) || !line.includes(profile) || line.includes('--top-chrome-webui')) continue;
      const rss = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${dir}/status`, 'utf8'));
      if (rss && Number(rss[1]) > largest) { largest = Number(rss[1]); best = Number(dir); }
    } catch { /* the process ended */ }
  }
  return best;
}

// CPU milliseconds (user + system, all threads) process `pid` has used so far.
function cpuMs(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ticks = Number(fields[11]) + Number(fields[12]);  // utime, stime (fields 14 and 15)
    return ticks * 10;  // 100 clock ticks a second on Linux
  } catch { return NaN; }
}

// Frames the page draws (the hook counts them; without it every animation frame draws).
const hasDrawnHook = (page) => page.evaluate(() => typeof Module._hookle_debug_drawn_frames === 'function');
const drawnFrames = (page) => page.evaluate(() => Module._hookle_debug_drawn_frames());

// Frames drawn a second over `ms`, with the GPU process's CPU milliseconds a second over the same time.
async function drawnPerSecond(page, gpuPid, ms) {
  const hook = await hasDrawnHook(page);
  const cpu0 = cpuMs(gpuPid);
  const start = Date.now();
  let frames;
  if (hook) {
    const before = await drawnFrames(page);
    await page.waitForTimeout(ms);
    frames = (await drawnFrames(page)) - before;
  } else {
    frames = (await frameIntervals(page, ms)).length;
  }
  const seconds = (Date.now() - start) / 1000;
  return { perSecond: frames / seconds, gpuMsPerSecond: (cpuMs(gpuPid) - cpu0) / seconds };
}

// The GPU process's CPU milliseconds per drawn frame over `ms`, every frame drawn.
async function gpuPerDrawnFrame(page, gpuPid, ms) {
  const hook = await hasDrawnHook(page);
  if (hook) await page.evaluate(() => Module._hookle_debug_draw_every_frame(1));
  await page.waitForTimeout(300);
  const cpu0 = cpuMs(gpuPid);
  let frames;
  if (hook) {
    const before = await drawnFrames(page);
    await page.waitForTimeout(ms);
    frames = (await drawnFrames(page)) - before;
    await page.evaluate(() => Module._hookle_debug_draw_every_frame(0));
  } else {
    frames = (await frameIntervals(page, ms)).length;
  }
  return frames > 0 ? (cpuMs(gpuPid) - cpu0) / frames : NaN;
}

// Taps piece `slot` of the level where the game projects it.
async function tapSlot(page, slot) {
  const state = await hooks.pieces(page);
  const piece = state.pieces.find((p) => p.slot === slot);
  if (!piece) throw new Error(`piece ${slot} is not on screen to tap`);
  const point = await toPage(page, piece, state);
  await page.mouse.click(point.x, point.y);
}

// Main-thread milliseconds of each frame while a drag turns the cluster: the press is on empty ground right of
// the cluster, and each step moves the pointer 6 CSS pixels left and waits for the frame that shows it.
async function turningWork(page) {
  const state = await hooks.pieces(page);
  const start = await toPage(page, { x: 0.86 * state.width, y: 0.33 * state.height }, state);
  const work = [];
  const drawnBefore = (await hasDrawnHook(page)) ? await drawnFrames(page) : 0;
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  for (let i = 1; i <= 50; i++) {
    await page.mouse.move(start.x - 6 * i, start.y);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    work.push(await page.evaluate(() => Module._hookle_debug_frame_work_ms()));
  }
  await page.mouse.up();
  const drawn = (await hasDrawnHook(page)) ? (await drawnFrames(page)) - drawnBefore : work.length;
  return { ms: median(work.slice(5)), drawn };
}

// The GPU process's CPU milliseconds per frame on the reference page (reference.html) with `passes` full-screen
// quads a frame, in a fresh browser: the floor under the game's GPU figures on this machine.
async function referenceGpuPerFrame(passes) {
  const { context, profile } = await launch({ width: 720, height: 1280 });
  try {
    const page = await context.newPage();
    const html = readFileSync(new URL('./reference.html', import.meta.url), 'utf8');
    await page.setContent(html.replace('<script>', `<script>window.referencePasses = ${passes};</script><script>`));
    await page.waitForTimeout(1500);
    const gpuPid = processId(profile, 'gpu-process');
    const cpu0 = cpuMs(gpuPid);
    const frames0 = await page.evaluate(() => window.framesDrawn);
    await page.waitForTimeout(3000);
    const frames = (await page.evaluate(() => window.framesDrawn)) - frames0;
    return frames > 0 ? (cpuMs(gpuPid) - cpu0) / frames : NaN;
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  }
}

async function measureOnce() {
  const server = await serve(buildDir);
  const { context, profile } = await launch({ width: 720, height: 1280 });
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await waitFor(async () => (await hooks.scene(page)) === 'Level1', 'level 1', 30000);
    await page.waitForFunction(() => performance.getEntriesByName('hookle-first-frame').length > 0);
    const firstFrame = await page.evaluate(() => performance.getEntriesByName('hookle-first-frame')[0].startTime);
    const boot = await page.evaluate(() => {
      const steps = {};
      for (const r of performance.getEntriesByType('resource')) steps[r.name.split('/').pop()] = r.responseEnd;
      for (const m of performance.getEntriesByType('mark'))
        if (m.name.startsWith('hookle-boot-')) steps[m.name.slice('hookle-boot-'.length)] = m.startTime;
      return steps;
    });
    const transfer = server.sent.reduce((sum, s) => sum + s.gzipped, 0);
    const files = server.sent.map((s) => `${s.name} ${s.bytes} B (${s.gzipped} gzipped)`);
    if (startOnly) return { transferBytes: transfer, files, boot, firstFrameMs: firstFrame };
    await page.waitForTimeout(1000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('HeapProfiler.collectGarbage');
    const metrics = Object.fromEntries((await cdp.send('Performance.enable').then(() =>
      cdp.send('Performance.getMetrics'))).metrics.map((m) => [m.name, m.value]));
    const rendererKb = residentKb(profile, 'renderer');
    const gpuKb = residentKb(profile, 'gpu-process');
    const gpuPid = processId(profile, 'gpu-process');

    // Level 1 before the first tap: nothing moves.
    const idle = await drawnPerSecond(page, gpuPid, 3000);
    const gpuFrameLevel1 = await gpuPerDrawnFrame(page, gpuPid, 3000);
    // The first tap sends the tutorial's piece out and starts the clock; once it has gone, only the clock runs.
    await tapSlot(page, 2);
    await page.waitForTimeout(2500);
    const clock = await drawnPerSecond(page, gpuPid, 3000);

    await page.evaluate((name) => Module.ccall('hookle_debug_open_scene', null, ['string'], [name]), largestLevel);
    await waitFor(async () => (await hooks.scene(page)) === largestLevel, largestLevel, 15000);
    await page.waitForTimeout(1500);  // the level's entrance
    const intervals = await frameIntervals(page, 3000);
    const gpuFrameLargest = await gpuPerDrawnFrame(page, gpuPid, 3000);
    const work = [];
    for (let i = 0; i < 30; i++) {
      work.push(await page.evaluate(() => Module._hookle_debug_frame_work_ms()));
      await page.waitForTimeout(30);
    }
    // The largest level as it is played: its first visit opens a booster's tutorial panel over it.
    const tutorial = await hooks.element(page, 'boosterTutoPanelBtn');
    const panelOpen = Boolean(tutorial.found && tutorial.visible);
    if (panelOpen) {
      const state = await hooks.pieces(page);
      const point = await toPage(page, tutorial, state);
      await page.mouse.click(point.x, point.y);
      await page.waitForTimeout(800);
    }
    const gpuFramePlay = await gpuPerDrawnFrame(page, gpuPid, 3000);
    // The cluster turns from the fourth level on: the scene opens again as the level it is.
    let turning = { ms: NaN, drawn: 0 };
    if (await page.evaluate(() => typeof Module._hookle_debug_store_set_int === 'function')) {
      await page.evaluate(() => Module.ccall('hookle_debug_store_set_int', null, ['string', 'number'], ['LevelIndex', 102]));
      await page.evaluate((name) => Module.ccall('hookle_debug_open_scene', null, ['string'], [name]), largestLevel);
      await page.waitForTimeout(2500);
      const panel = await hooks.element(page, 'boosterTutoPanelBtn');
      if (panel.found && panel.visible) {
        const point = await toPage(page, panel, await hooks.pieces(page));
        await page.mouse.click(point.x, point.y);
        await page.waitForTimeout(800);
      }
      turning = await turningWork(page);
    }
    return {
      transferBytes: transfer, files, boot, firstFrameMs: firstFrame, frameMs: median(intervals),
      frameWorkMs: median(work), jsHeapBytes: metrics.JSHeapUsedSize, rendererRssKb: rendererKb, gpuRssKb: gpuKb,
      rendererRssAfterLevelKb: residentKb(profile, 'renderer'),
      idleDrawnPerS: idle.perSecond, idleGpuMsPerS: idle.gpuMsPerSecond, clockDrawnPerS: clock.perSecond,
      clockGpuMsPerS: clock.gpuMsPerSecond, gpuMsPerFrameLevel1: gpuFrameLevel1, gpuMsPerFrameLargest: gpuFrameLargest,
      gpuMsPerFrameLargestPlay: gpuFramePlay, largestPanelOpen: panelOpen ? 1 : 0, turningWorkMs: turning.ms, turningDrawn: turning.drawn,
      referenceGpuMsPerFrame: await referenceGpuPerFrame(0), referenceOnePassGpuMsPerFrame: await referenceGpuPerFrame(1),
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
  if (startOnly) {
    console.log(`run ${i + 1}: transfer ${(r.transferBytes / 1e6).toFixed(3)} MB, first frame ${r.firstFrameMs.toFixed(0)} ms`);
    continue;
  }
  console.log(`run ${i + 1}: transfer ${(r.transferBytes / 1e6).toFixed(3)} MB, first frame ${r.firstFrameMs.toFixed(0)} ms, ` +
              `frame ${r.frameMs.toFixed(1)} ms (work ${r.frameWorkMs.toFixed(1)} ms), JS heap ` +
              `${(r.jsHeapBytes / 1e6).toFixed(1)} MB, renderer ${(r.rendererRssKb / 1024).toFixed(0)} MB, ` +
              `GPU process ${(r.gpuRssKb / 1024).toFixed(0)} MB; drawn/s idle ${r.idleDrawnPerS.toFixed(1)} ` +
              `(GPU ${r.idleGpuMsPerS.toFixed(0)} ms/s), clock ${r.clockDrawnPerS.toFixed(1)} ` +
              `(GPU ${r.clockGpuMsPerS.toFixed(0)} ms/s), GPU per drawn frame ${r.gpuMsPerFrameLevel1.toFixed(1)} / ` +
              `${r.gpuMsPerFrameLargest.toFixed(1)} ms (${r.largestPanelOpen ? 'its tutorial panel open; ' : ''}` +
              `${r.gpuMsPerFrameLargestPlay.toFixed(1)} ms a little later${r.largestPanelOpen ? ', the panel closed' : ''}); turning ` +
              `${r.turningWorkMs.toFixed(1)} ms a frame (${r.turningDrawn} frames drawn); reference page ` +
              `${r.referenceGpuMsPerFrame.toFixed(1)} / ${r.referenceOnePassGpuMsPerFrame.toFixed(1)} ms`);
}
const pick = (key) => median(results.map((r) => r[key]));
// Each boot step's median over the runs that have it, in the order the steps ended.
const bootSteps = [...new Set(results.flatMap((r) => Object.keys(r.boot)))]
  .map((step) => [step, median(results.filter((r) => step in r.boot).map((r) => r.boot[step]))])
  .sort((a, b) => a[1] - b[1]);
const summary = {
  runs, transferMB: pick('transferBytes') / 1e6, firstFrameMs: pick('firstFrameMs'), frameMs: pick('frameMs'),
  frameWorkMs: pick('frameWorkMs'), jsHeapMB: pick('jsHeapBytes') / 1e6, rendererRssMB: pick('rendererRssKb') / 1024,
  rendererRssAfterLevelMB: pick('rendererRssAfterLevelKb') / 1024, gpuRssMB: pick('gpuRssKb') / 1024,
  idleDrawnPerS: pick('idleDrawnPerS'), idleGpuMsPerS: pick('idleGpuMsPerS'), clockDrawnPerS: pick('clockDrawnPerS'),
  clockGpuMsPerS: pick('clockGpuMsPerS'), gpuMsPerFrameLevel1: pick('gpuMsPerFrameLevel1'),
  gpuMsPerFrameLargest: pick('gpuMsPerFrameLargest'), gpuMsPerFrameLargestPlay: pick('gpuMsPerFrameLargestPlay'),
  largestPanelOpen: pick('largestPanelOpen'),
  turningWorkMs: pick('turningWorkMs'), turningDrawn: pick('turningDrawn'),
  referenceGpuMsPerFrame: pick('referenceGpuMsPerFrame'), referenceOnePassGpuMsPerFrame: pick('referenceOnePassGpuMsPerFrame'),
  files: results[0].files, boot: Object.fromEntries(bootSteps),
};
if (startOnly) {
  console.log(`median of ${runs}: transfer ${summary.transferMB.toFixed(3)} MB, first frame ` +
              `${summary.firstFrameMs.toFixed(0)} ms`);
} else {
  console.log(`median of ${runs}: transfer ${summary.transferMB.toFixed(3)} MB (goal <= 1.0), first frame ` +
              `${summary.firstFrameMs.toFixed(0)} ms (goal < 700), frame on ${largestLevel} ${summary.frameMs.toFixed(1)} ms ` +
              `(goal < 40; main-thread work ${summary.frameWorkMs.toFixed(1)} ms), JS heap ${summary.jsHeapMB.toFixed(1)} MB, ` +
              `renderer RSS ${summary.rendererRssMB.toFixed(0)} MB (${summary.rendererRssAfterLevelMB.toFixed(0)} MB on ` +
              `${largestLevel}), GPU process RSS ${summary.gpuRssMB.toFixed(0)} MB`);
  console.log(`  frames drawn a second: level 1 idle ${summary.idleDrawnPerS.toFixed(1)} (GPU process ` +
              `${summary.idleGpuMsPerS.toFixed(0)} ms CPU a second), clock running ${summary.clockDrawnPerS.toFixed(1)} ` +
              `(GPU ${summary.clockGpuMsPerS.toFixed(0)} ms/s); GPU process CPU per drawn frame: level 1 ` +
              `${summary.gpuMsPerFrameLevel1.toFixed(1)} ms, ${largestLevel} ${summary.gpuMsPerFrameLargest.toFixed(1)} ms ` +
              `(${summary.largestPanelOpen ? 'its booster tutorial panel open; ' : ''}` +
              `${summary.gpuMsPerFrameLargestPlay.toFixed(1)} ms a little later` +
              `${summary.largestPanelOpen ? ', the panel closed' : ''})`);
  console.log(`  the same on the reference page (a canvas cleared every frame): ${summary.referenceGpuMsPerFrame.toFixed(1)} ms, ` +
              `with one opaque full-screen pass ${summary.referenceOnePassGpuMsPerFrame.toFixed(1)} ms`);
  console.log(`  main-thread work a frame on ${largestLevel} while a drag turns the cluster: ` +
              `${summary.turningWorkMs.toFixed(1)} ms (goal <= 3.5; ${summary.turningDrawn} frames drawn over the drag)`);
}
console.log(`  before the first frame (ms from navigation): ` +
            bootSteps.map(([step, ms]) => `${step} ${ms.toFixed(0)}`).join(', ') +
            `, first frame ${summary.firstFrameMs.toFixed(0)}`);
for (const f of summary.files) console.log(`  ${f}`);
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(summary, null, 2) + '\n');
