// What the page tests share: Debian's chromium, the page served on loopback, and a look into the
// running game (pm_page_probe) with taps by real touch events.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { serve } from './serve.mjs';

export function findChromium() {
  if (process.env.PM_CHROMIUM) return process.env.PM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch {}
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set PM_CHROMIUM)');
}

export const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                             '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run'];

// A browser with one page of the game in a context of `contextOptions` (viewport, touch, pixel
// ratio); `args` are more of chromium's switches. The page's console lines are kept in `log`.
export async function openGame(buildDir, { contextOptions = {}, args = [], query = '' } = {}) {
  const server = await serve(buildDir);
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: [...chromiumArgs, ...args] });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...contextOptions });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const cdp = await context.newCDPSession(page);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const game = new Game(page, cdp, log);
  game.url = `${origin}/index.html${query ? '?' + query : ''}`;
  game.close = async () => { await browser.close(); server.close(); };
  return game;
}

export class Game {
  constructor(page, cdp, log) { Object.assign(this, { page, cdp, log }); }

  // The scene, the frame count, the time scale and the drawable's size, and where PATH's button is
  // drawn in CSS pixels, with whether a finger there would reach it.
  probe(p = '') {
    return this.page.evaluate((p) => {
      if (typeof Module === 'undefined' || !Module.calledRun || !Module._pm_page_probe) return {};
      return JSON.parse(Module.ccall('pm_page_probe', 'string', ['string'], [p]));
    }, p);
  }

  async until(what, test, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const state = await test();
      if (state) return state;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await this.page.waitForTimeout(100);
    }
  }

  scene(name) { return this.until('scene ' + name, async () => (await this.probe()).scene === name); }

  // A finger down and up on the middle of PATH's button, as the page's touch events.
  async tap(p) {
    const at = await this.until(p + ' tappable', async () => { const s = await this.probe(p); return s.tappable ? s : null; });
    await this.touch(at.x, at.y);
    return at;
  }

  async touch(x, y) {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await this.page.waitForTimeout(80);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // From the main menu into mission 1's drive: Play, the robot selection's Next, mission 1, OK.
  async intoMission1() {
    await this.scene('MainMenu');
    for (const [button, next] of [['MainMenus/Play', 'RobotSelection'], ['HlsClass/Next', 'LevelSelections'], ['Level1', 'GamePlay']]) {
      await this.tap(button);
      await this.scene(next);
    }
    await this.tap('Objective/OK');
    await this.until('the HUD after OK', async () => (await this.probe('Objective/OK')).drawn === false);
  }
}
