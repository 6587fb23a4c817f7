// play.mjs -- the browser build played in Debian's chromium: a fresh profile opens the page, which boots into
// level 1; the test taps the pieces where the game projects them (the debug hook gives the points a finger
// would use, as the scenario runner's `tap` does) in the order of tests/scenarios/game/first_launch.scn, checks
// the win panel and the map in screenshots (drawn, and known colours where the game puts them). A second tab,
// open on the same store all along, then commits its own keys over its older copy at focus loss: the stored
// item must stay one valid store document holding both tabs' writes. Then the page reloads and the saved LEVEL
// must have survived in its local storage; last the page's ?remote= settings, fetched or refused. Exits 0 when
// every check passed, 1 on the first failure, and 0 with a "skipped" line when no browser can start here.
//   node tests/web/play.mjs [--shots DIR]
import { writeFile, mkdir, rm } from 'node:fs/promises';
import path from 'node:path';
import { serve, launch, hooks, toPage, waitFor, findChromium } from './browser.mjs';
import { decodePng, hexColour, colourDistance } from './png.mjs';

const shotsDir = process.argv.includes('--shots') ? process.argv[process.argv.indexOf('--shots') + 1] : null;
const checks = [];
const logs = [];

function check(ok, what, detail = '') {
  checks.push({ ok, what });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : ` -- ${detail}`}`);
  if (!ok) throw new Error(what);
}

// The page's screenshot as pixels, written to --shots DIR when given.
async function shoot(page, name) {
  const png = await page.screenshot();
  if (shotsDir) await writeFile(path.join(shotsDir, name), png);
  return decodePng(png);
}

// A piece's colour lit by some light in the renderer's range (as the desktop's screenshot check reads it).
function litColourMatches(seen, colour) {
  const s = seen.map((c) => c / 255);
  const norm = colour.reduce((sum, c) => sum + c * c, 0);
  const light = norm > 0 ? s.reduce((sum, c, i) => sum + c * colour[i], 0) / norm : 0;
  if (light < 0.45 || light > 1.15) return false;
  return s.every((c, i) => Math.abs(c - Math.min(colour[i] * light, 1)) <= 0.1);
}

async function tapSlot(page, slot) {
  const state = await hooks.pieces(page);
  const piece = state.pieces.find((p) => p.slot === slot);
  if (!piece) throw new Error(`piece ${slot} is not on screen to tap (on screen: ${state.pieces.map((p) => p.slot)})`);
  const point = await toPage(page, piece, state);
  await page.mouse.click(point.x, point.y);
  // The game reads the pointer once a frame: a second click before its next frame would merge with this one
  // into a single press and release at the second point, as no finger taps twice in one frame.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Waits until the pieces stand still (two reads 150 ms apart agree): the last tap's slide or bounce has
// played out, however slowly a busy machine lets the page draw.
async function settle(page) {
  let last = '';
  await waitFor(async () => {
    const now = JSON.stringify((await hooks.pieces(page)).pieces);
    const still = now === last;
    last = now;
    if (!still) await page.waitForTimeout(150);
    return still;
  }, 'the pieces to stand still', 15000);
}

async function elementOnPage(page, name) {
  const element = await hooks.element(page, name);
  if (!element.found) throw new Error(`no element '${name}'`);
  const screen = { width: (await hooks.pieces(page)).width, height: (await hooks.pieces(page)).height };
  return { ...element, page: await toPage(page, element, screen), scale: (await pageScale(page, screen)) };
}

async function pageScale(page, screen) {
  const width = await page.evaluate(() => document.querySelector('#canvas').getBoundingClientRect().width);
  return width / screen.width;
}

async function run(server, context) {
  const page = await context.newPage();
  page.on('console', (m) => logs.push(`[console] ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`[page error] ${e.message}`));
  await page.goto(server.url);

  // A fresh profile boots into level 1 with its four pieces on screen.
  await waitFor(async () => (await hooks.scene(page)) === 'Level1', 'level 1 to open', 30000);
  await waitFor(async () => (await hooks.pieces(page)).pieces.length === 4, 'the four pieces of level 1');
  const level = await shoot(page, 'web_level_1.png');
  check(level.distinctColours() > 16, 'level 1 is drawn');
  // The shell's early fetches must be the ones the loader takes: a preload it does not match costs the
  // file's whole transfer a second time.
  for (const name of ['/index.js', '/index.wasm', '/index.data']) {
    const requests = server.sent.filter((s) => s.name === name).length;
    check(requests === 1, `${name} is fetched once`, `${requests} requests`);
  }
  const otherTab = await openSecondTab(context, server.url);
  await page.bringToFront();  // the browser gives a tab behind another hardly any animation frames
  const start = await hooks.pieces(page);
  for (const piece of start.pieces) {
    const at = await toPage(page, piece, start);
    const seen = level.at(at.x, at.y);
    check(litColourMatches(seen, piece.colour), `piece ${piece.slot} shows its own colour where the game projects it`,
          `saw ${seen} for ${piece.colour.map((c) => Math.round(c * 255))}`);
  }

  // The first launch's winning taps (tests/scenarios/game/first_launch.scn), with its waits in real time.
  const pause = (s) => page.waitForTimeout(s * 1000);
  // Each wait is at least the scenario's, and lasts until the pieces stand still.
  await tapSlot(page, 2); await pause(1); await settle(page);
  await tapSlot(page, 0); await pause(1.1); await settle(page);
  await tapSlot(page, 3); await tapSlot(page, 1); await pause(1.1); await settle(page);
  await tapSlot(page, 2);
  await waitFor(async () => (await hooks.element(page, 'nextBtn2')).visible, 'the win panel', 10000).catch(
    async (error) => {
      const left = (await hooks.pieces(page)).pieces.map((p) => p.slot);
      throw new Error(`${error.message} (pieces still on screen: ${left.join(', ') || 'none'})`);
    });
  await pause(1.5);  // the panel's entrance
  const win = await shoot(page, 'web_level_1_win.png');
  check(win.distinctColours() > 16, 'the win panel is drawn');
  const next = await elementOnPage(page, 'nextBtn2');
  // The button's green, off its caption: a quarter of its width in from its left edge.
  const green = win.at(next.page.x - next.width * next.scale * 0.35, next.page.y);
  check(colourDistance(green, hexColour('#198536')) <= 24, 'the win panel shows its green Next button',
        `saw ${green}`);

  // Next goes to the map, where the current level (slot 3) shows 2.
  await page.mouse.click(next.page.x, next.page.y);
  await waitFor(async () => (await hooks.scene(page)) === 'LevelMap', 'the map', 10000);
  check((await hooks.storeInt(page, 'LEVEL', -1)) === 2, 'going on from the win saved LEVEL 2');
  await pause(1);
  const map = await shoot(page, 'web_map.png');
  check(map.distinctColours() > 16, 'the map is drawn');
  check((await hooks.text(page, 'slot3/number')) === '2', 'the map marks level 2 as the current one');
  // The ring (250 units) shows around the icon (170 units): sample its band above the centre.
  const ring = await elementOnPage(page, 'currentRing');
  const ringColour = map.at(ring.page.x, ring.page.y - ring.height * ring.scale * 0.42);
  check(colourDistance(ringColour, hexColour('#ffd23f')) <= 24, 'the current level wears its yellow ring',
        `saw ${ringColour} at the top of the ring`);

  await followsResize(page, { width: 540, height: 720 });
  await followsResize(page, { width: 720, height: 1280 });

  await secondTabWrites(otherTab, page);

  // The page's storage keeps the progress across a reload.
  await page.reload();
  await waitFor(async () => (await hooks.scene(page)) !== '', 'the page to boot again', 30000);
  await pause(0.5);
  const kept = await hooks.storeInt(page, 'LEVEL', -1);
  check(kept === 2, 'LEVEL survives a reload', `read ${kept}`);
  await page.close();
}

// The window resized: the canvas's drawing buffer follows its new CSS size, the game's screen follows the
// buffer, and the map is drawn again at that size (its ring where the game now places it).
async function followsResize(page, viewport) {
  const sizes = () => page.evaluate(() => {
    const canvas = document.querySelector('#canvas');
    const rect = canvas.getBoundingClientRect();
    return { buffer: [canvas.width, canvas.height],
             css: [Math.round(rect.width * devicePixelRatio), Math.round(rect.height * devicePixelRatio)] };
  });
  const before = await sizes();
  await page.setViewportSize(viewport);
  const size = `${viewport.width}x${viewport.height}`;
  let seen;
  const followed = await waitFor(async () => {
    seen = { ...(await sizes()), screen: await hooks.pieces(page) };
    return seen.css[0] !== before.css[0] && seen.buffer.join() === seen.css.join() &&
           seen.screen.width === seen.buffer[0] && seen.screen.height === seen.buffer[1];
  }, 'the resize', 5000).then(() => true, () => false);
  check(followed, `the canvas and the game's screen follow a ${size} window`,
        `CSS ${seen.css}, buffer ${seen.buffer}, screen ${seen.screen.width},${seen.screen.height}`);
  await page.waitForTimeout(300);
  const map = await shoot(page, `web_map_${size}.png`);
  const ring = await elementOnPage(page, 'currentRing');
  const ringColour = map.at(ring.page.x, ring.page.y - ring.height * ring.scale * 0.42);
  check(colourDistance(ringColour, hexColour('#ffd23f')) <= 24, `the map is drawn again at ${size}`,
        `saw ${ringColour} at the top of the ring`);
}

const storeItem = 'hookle.store';  // DeviceStore::DefaultPath() in the web build: "browser:hookle.store"

// The stored item parsed, or a string saying why it is not a store document of format 1.
async function storedDocument(page) {
  const text = await page.evaluate((name) => localStorage.getItem(name), storeItem);
  try {
    const doc = JSON.parse(text);
    if (doc?.format !== 1 || !Number.isInteger(doc.revision) || typeof doc.keys !== 'object') {
      return `not a format-1 document: ${text}`;
    }
    return doc;
  } catch (error) {
    return `not JSON (${error.message}): ${text}`;
  }
}

// A second tab of the same site, booted on the same store before the first tab makes any progress, and left
// on the map (whose hearts' clock saves itself at focus loss).
async function openSecondTab(context, url) {
  const tab = await context.newPage();
  tab.on('console', (m) => logs.push(`[second tab] ${m.text()}`));
  await tab.goto(url);
  await waitFor(async () => (await hooks.scene(tab)) !== '', 'the second tab to boot', 30000);
  if ((await hooks.scene(tab)) !== 'LevelMap') {
    await tab.evaluate(() => Module.ccall('hookle_debug_open_scene', null, ['string'], ['LevelMap']));
  }
  await waitFor(async () => (await hooks.scene(tab)) === 'LevelMap', 'the map in the second tab', 10000);
  check((await hooks.storeInt(tab, 'LEVEL', -1)) === -1, 'the second tab starts without saved progress');
  return tab;
}

// The second tab still holds the store as it loaded it, without LEVEL. Its page is then left (pagehide: focus
// loss), so its hearts' clock is saved and committed at once: that commit must take in the first tab's newer
// table instead of writing its old copy over it. The item stays one store document, with LEVEL 2 and the
// second tab's clock, and a reload of the second tab reads the progress.
async function secondTabWrites(tab, first) {
  const before = await storedDocument(first);
  check(typeof before === 'object' && before.keys.LEVEL?.v === 2,
        'the first tab\'s progress is one valid store document in local storage', JSON.stringify(before));
  await tab.evaluate(() => Module._hookle_page_hidden());
  const after = await storedDocument(tab);
  const clock = await hooks.storeText(tab, 'Heart_Date');
  check(typeof after === 'object' && after.revision > before.revision,
        'a second tab\'s focus loss commits one valid store document at a later revision',
        `before ${JSON.stringify(before)}, after ${JSON.stringify(after)}`);
  check(after.keys.LEVEL?.v === 2 && clock && after.keys.Heart_Date?.v === clock,
        'that commit keeps the first tab\'s progress beside the second tab\'s own write',
        `stored ${JSON.stringify(after.keys)}, the tab's clock ${clock}`);
  await tab.bringToFront();
  await tab.reload();
  await waitFor(async () => (await hooks.scene(tab)) !== '', 'the second tab to boot again', 30000);
  const seen = await hooks.storeInt(tab, 'LEVEL', -1);
  check(seen === 2, 'the second tab reads the newer progress after a reload', `read ${seen}`);
  await tab.close();
  await first.bringToFront();
}

// ?remote=NAME: a plain file name beside the page is fetched before the boot and its settings reach the game;
// anything else is refused with one console line and never fetched.
async function remoteSettings(server, context) {
  const refusedName = 'https://127.0.0.1/elsewhere.json';
  for (const [query, fetched] of [['remote_test.json', true], [encodeURIComponent(refusedName), false]]) {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    const before = server.sent.length;
    await page.goto(`${server.url}?remote=${query}`);
    await waitFor(async () => (await hooks.scene(page)) !== '', 'the page to boot', 30000);
    const requested = server.sent.slice(before).some((s) => s.name === '/remote_test.json');
    if (fetched) {
      check(requested && (await hooks.remote(page, 'web_test_setting')) === 41,
            'a remote settings file beside the page reaches the game before the boot');
    } else {
      const refusals = lines.filter((l) => l.includes('refused'));
      check(!server.sent.slice(before).some((s) => s.name.includes('elsewhere')) && refusals.length === 1 &&
            (await hooks.remote(page, 'web_test_setting')) === null,
            'a remote name that is not a plain file name is refused in one console line', lines.join(' | '));
    }
    await page.close();
  }
}

async function main() {
  if (!findChromium()) {
    console.log('web: skipped -- no chromium on PATH (scripts/test installs Debian\'s chromium)');
    return 0;
  }
  if (shotsDir) await mkdir(shotsDir, { recursive: true });
  const server = await serve(undefined, { '/remote_test.json': '{"web_test_setting": 41}' });
  let browser;
  try {
    browser = await launch();
  } catch (error) {
    await server.close();
    console.log(`web: skipped -- the browser cannot start here (${error.message.split('\n')[0]})`);
    return 0;
  }
  let failed = false;
  try {
    await run(server, browser.context);
    await remoteSettings(server, browser.context);
  } catch (error) {
    failed = true;
    if (!checks.length || checks[checks.length - 1].ok) console.log(`FAIL ${error.message}`);
    console.log('-- the page said:');
    for (const line of logs.slice(-40)) console.log(line);
  } finally {
    await browser.context.close();
    await rm(browser.profile, { recursive: true, force: true });
    await server.close();
  }
  const passed = checks.filter((c) => c.ok).length;
  console.log(`web: ${passed} passed, ${failed ? 1 : 0} failed`);
  return failed ? 1 : 0;
}

process.exit(await main());
