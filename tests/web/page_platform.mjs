// The page as a phone's browser treats it, in Debian's chromium with touch at a device pixel ratio
// of 2: the canvas's backing has the screen's pixels and follows the page's size and ratio, the
// sound starts with the first touch, the page going out of view pauses the mission, stops the
// frames and flushes the store to IndexedDB, and coming back lets the game go on; the full-screen
// button fills the screen. Usage: node page_platform.mjs BUILD_DIR OUT_DIR
// Headless chromium never hides a page itself, so the test hides it as the browser would tell it:
// document.hidden and a visibilitychange event.
import fs from 'node:fs';
import path from 'node:path';
import { openGame } from './page_kit.mjs';

const [buildDir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const game = await openGame(buildDir, {
  contextOptions: { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, hasTouch: true },
});
const { page, cdp } = game;
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };
const canvas = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight, ratio: devicePixelRatio };
});
const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
const setHidden = (hidden) => page.evaluate((hidden) => {
  for (const [name, value] of [['hidden', hidden], ['visibilityState', hidden ? 'hidden' : 'visible']])
    Object.defineProperty(document, name, { configurable: true, get: () => value });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
// Whether IndexedDB (not the page's memory) holds the file: what a killed tab keeps.
const stored = (file) => page.evaluate((file) => new Promise((resolve) => {
  const open = indexedDB.open('/data');
  open.onerror = () => resolve(false);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(false); return; }
    const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(file);
    get.onsuccess = () => { db.close(); resolve(get.result !== undefined); };
    get.onerror = () => { db.close(); resolve(false); };
  };
}), file);
async function backingFollows(game, what, cssWidth, cssHeight, ratio) {
  const want = [Math.floor(cssWidth * ratio), Math.floor(cssHeight * ratio)];
  const near = (a, b) => Math.abs(a - b) <= 1;
  try {
    await game.until(what, async () => {
      const c = await canvas(game.page), p = await game.probe();
      return near(c.width, want[0]) && near(c.height, want[1]) && p.drawable && near(p.drawable[0], c.width) && near(p.drawable[1], c.height);
    }, 10);
    check(true, `${what}: canvas ${JSON.stringify(await canvas(game.page))}`);
  } catch {
    check(false, `${what}: want ${want.join('x')}, canvas ${JSON.stringify(await canvas(game.page))}, game's drawable ${JSON.stringify((await game.probe()).drawable)}`);
  }
}

try {
  await page.goto(game.url);
  await game.scene('MainMenu');
  await backingFollows(game, 'a ratio of 2 gives the canvas twice the CSS pixels, and the game draws them all', 640, 360, 2);
  await page.setViewportSize({ width: 800, height: 450 });
  await backingFollows(game, 'a resized page resizes the backing', 800, 450, 2);

  // Browsers hold the sound until a gesture (a touch's end is one); headless chromium never does, so
  // the context is suspended by hand, after the first touch (which SDL's own resume listens for once).
  await game.tap('MainMenus/Play');
  await game.scene('RobotSelection');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  const before = await audioState();
  await game.tap('HlsClass/Next');
  await game.until('the sound after a touch', async () => (await audioState()) === 'running', 5).catch(() => {});
  check(before === 'suspended' && (await audioState()) === 'running', `a touch starts the held sound (before it: ${before})`);
  await game.scene('LevelSelections');
  await game.tap('Level1');
  await game.scene('GamePlay');
  await game.tap('Objective/OK');
  await game.until('the HUD after OK', async () => (await game.probe('Objective/OK')).drawn === false);
  await page.waitForTimeout(500);
  check((await game.probe()).timeScale === 1, 'mission 1 plays');

  // Out of view: paused as by the HUD's Pause, no frames, no sound, the store in IndexedDB.
  await page.evaluate(() => FS.writeFile('/data/hidden-probe', 'written just before the page went out of view'));
  await setHidden(true);
  const hidden = await game.probe('Pause_Dialouge_Box/Resume');
  check(hidden.drawn && hidden.timeScale === 0, `hidden: the mission's pause panel is up and time stands (${JSON.stringify(hidden)})`);
  await page.waitForTimeout(600);
  check((await game.probe()).frame === hidden.frame, 'hidden: no frames run');
  await game.until('the sound to stop', async () => (await audioState()) === 'suspended', 5).catch(() => {});
  check((await audioState()) === 'suspended', 'hidden: the sound stops');
  await game.until('the flush', () => stored('/data/hidden-probe'), 5).catch(() => {});
  check(await stored('/data/hidden-probe'), 'hidden: the store is flushed to IndexedDB');

  // Back in view: frames and sound go on; the mission waits on its panel for the player.
  await setHidden(false);
  await page.waitForTimeout(600);
  const shown = await game.probe('Pause_Dialouge_Box/Resume');
  check(shown.frame > hidden.frame && shown.drawn && shown.timeScale === 0, `shown: frames go on, the pause panel waits (${JSON.stringify(shown)})`);
  await game.until('the sound again', async () => (await audioState()) === 'running', 5).catch(() => {});
  check((await audioState()) === 'running', 'shown: the sound runs again');
  await page.screenshot({ path: path.join(outDir, 'shown_paused.png') });
  await game.tap('Pause_Dialouge_Box/Resume');
  await game.until('the mission to go on', async () => (await game.probe()).timeScale === 1, 5).catch(() => {});
  check((await game.probe()).timeScale === 1, 'Resume plays the mission on');

  // The full-screen button: a tap fills the screen and the backing follows; leaving brings it back.
  const button = await page.evaluate(() => {
    const b = document.getElementById('fullscreen'), r = b.getBoundingClientRect();
    return { shown: !b.hidden && r.width > 0, x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  check(button.shown, 'the full-screen button is shown');
  if (button.shown) {
    await game.touch(button.x, button.y);
    await game.until('full screen', () => page.evaluate(() => !!document.fullscreenElement && document.getElementById('fullscreen').hidden), 5).catch(() => {});
    const state = await page.evaluate(() => ({ full: !!document.fullscreenElement, hidden: document.getElementById('fullscreen').hidden }));
    check(state.full && state.hidden, `a tap on it makes the page full screen, and it goes (${JSON.stringify(state)})`);
    const size = await page.evaluate(() => [innerWidth, innerHeight]);
    await backingFollows(game, 'full screen, the backing has the screen\'s pixels', size[0], size[1], 2);
    await page.evaluate(() => document.exitFullscreen());
    await game.until('the button back', () => page.evaluate(() => !document.getElementById('fullscreen').hidden), 5).catch(() => {});
    check(await page.evaluate(() => !document.getElementById('fullscreen').hidden), 'out of full screen, the button is back');
  }

} catch (e) {
  check(false, e.message);
  await page.screenshot({ path: path.join(outDir, 'platform_failed.png') }).catch(() => {});
}
fs.writeFileSync(path.join(outDir, 'console.txt'), game.log.join('\n') + '\n');
await game.close();

// A phone held upright at its own ratio: the whole screen's pixels, the landscape game in a band.
const phone = await openGame(buildDir, {
  contextOptions: { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
});
try {
  await phone.page.goto(phone.url);
  await phone.scene('MainMenu');
  await backingFollows(phone, 'a phone at 412x915 and a ratio of 2.625', 412, 915, 2.625);
  await phone.page.screenshot({ path: path.join(outDir, 'phone_portrait.png') });
} catch (e) {
  check(false, 'the phone: ' + e.message);
}
await phone.close();
console.log(failures.length ? `page platform: ${failures.length} FAILED` : 'page platform: all held');
process.exit(failures.length ? 1 : 0);
