// Plays the page as a phone's player does, in Debian's chromium with touch: taps Play, the robot
// selection's Next, mission 1 and the objective's OK with touch events, and checks that the
// mission's HUD is up. Usage: node touch_play.mjs BUILD_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { openGame } from './page_kit.mjs';

const [buildDir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const game = await openGame(buildDir, { contextOptions: { hasTouch: true }, args: ['--autoplay-policy=no-user-gesture-required'] });
let failed = false;
try {
  const started = Date.now();
  await game.page.goto(game.url);
  await game.scene('MainMenu');
  // The main menu is up once the page has loaded, the store is read and the first frame has run.
  console.log(`the main menu is up ${((Date.now() - started) / 1000).toFixed(1)} s after the page was asked for`);
  await game.intoMission1();
  // The objective panel is gone and the driving HUD is up: the pedals are drawn.
  for (const p of ['carUI/Gas', 'carUI/Brake'])
    if (!(await game.probe(p)).drawn) { console.log(`FAIL ${p} is not drawn in the mission`); failed = true; }
  await game.page.screenshot({ path: path.join(outDir, 'touch_mission1.png') });
} catch (e) {
  console.log('FAIL ' + e.message);
  failed = true;
  await game.page.screenshot({ path: path.join(outDir, 'touch_failed.png') }).catch(() => {});
}
fs.writeFileSync(path.join(outDir, 'console.txt'), game.log.join('\n') + '\n');
await game.close();
console.log(failed ? 'touch play: FAIL' : 'touch play: the mission\'s HUD is up after taps by touch');
process.exit(failed ? 1 : 0);
