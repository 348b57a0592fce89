// Plays the page as a phone's player does, in Debian's chromium with touch: taps Play, the robot
// selection's Next, mission 1 and the objective's OK with touch events, and checks that the
// mission's HUD is up. Usage: node touch_play.mjs BUILD_DIR OUT_DIR
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { serve } from './serve.mjs';

const [buildDir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const executablePath = process.env.PM_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const server = await serve(buildDir);
const browser = await chromium.launch({
  executablePath, headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
         '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true, isMobile: false });
const page = await context.newPage();
const log = [];
page.on('console', (m) => log.push(m.text()));
page.on('pageerror', (e) => log.push('page error: ' + e.message));
const cdp = await context.newCDPSession(page);

let failed = false;
const probe = (p) => page.evaluate((p) => {
  if (typeof Module === 'undefined' || !Module.calledRun) return {};
  return JSON.parse(Module.ccall('pm_page_probe', 'string', ['string'], [p]));
}, p);
async function until(what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await test();
    if (state) return state;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await page.waitForTimeout(100);
  }
}
// A finger down and up on the middle of a button, as the page's touch events.
async function tap(p) {
  const at = await until(p + ' tappable', async () => { const s = await probe(p); return s.tappable ? s : null; });
  const point = [{ x: at.x, y: at.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await page.waitForTimeout(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  console.log(`tapped ${p} at ${at.x.toFixed(0)},${at.y.toFixed(0)}`);
}
const scene = (name) => until('scene ' + name, async () => (await probe('')).scene === name);

try {
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await scene('MainMenu');
  // The main menu is up once the page has loaded, the store is read and the first frame has run.
  console.log(`the main menu is up ${((Date.now() - started) / 1000).toFixed(1)} s after the page was asked for`);
  await tap('MainMenus/Play');
  await scene('RobotSelection');
  await tap('HlsClass/Next');
  await scene('LevelSelections');
  await tap('Level1');
  await scene('GamePlay');
  await tap('Objective/OK');
  // The objective panel goes and the driving HUD is up: the pedals are drawn.
  await until('the HUD after OK', async () => (await probe('Objective/OK')).drawn === false);
  for (const p of ['carUI/Gas', 'carUI/Brake'])
    if (!(await probe(p)).drawn) { console.log(`FAIL ${p} is not drawn in the mission`); failed = true; }
  await page.screenshot({ path: path.join(outDir, 'touch_mission1.png') });
} catch (e) {
  console.log('FAIL ' + e.message);
  failed = true;
  await page.screenshot({ path: path.join(outDir, 'touch_failed.png') }).catch(() => {});
}
fs.writeFileSync(path.join(outDir, 'console.txt'), log.join('\n') + '\n');
await browser.close();
server.close();
console.log(failed ? 'touch play: FAIL' : 'touch play: the mission\'s HUD is up after taps by touch');
process.exit(failed ? 1 : 0);
