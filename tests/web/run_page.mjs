// Runs the browser build in Debian's chromium, headless, and reports like the native program:
//   node run_page.mjs BUILD_DIR OUT_DIR PROFILE_DIR [QUERY]
// QUERY is the page's query string (scenario=/scenarios/x.scn&window=1280x720). The page's console
// lines go to OUT_DIR/transcript.jsonl (the transcript) and OUT_DIR/stderr.txt; the files the run
// wrote in its working folder (screenshots and their draw lists) are copied into OUT_DIR. The exit
// code is the game's. PROFILE_DIR is the browser profile: the same one keeps IndexedDB between runs.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { findChromium, chromiumArgs } from './page_kit.mjs';

const [buildDir, outDir, profile, query = ''] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });

// The store lives in the origin's IndexedDB, and the origin includes the port: a profile keeps the
// port it was first served on, so a second launch on it is the same site.
fs.mkdirSync(profile, { recursive: true });
const portFile = path.join(profile, 'patrolmech-port');
const server = await serve(buildDir, fs.existsSync(portFile) ? Number(fs.readFileSync(portFile, 'utf8')) : 0);
fs.writeFileSync(portFile, String(server.address().port));
const url = `http://127.0.0.1:${server.address().port}/index.html?${query}`;
const args = [...chromiumArgs, '--disable-gpu-sandbox', '--autoplay-policy=no-user-gesture-required'];
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(), headless: true, args, viewport: { width: 1280, height: 720 },
});
const page = context.pages()[0] || await context.newPage();
const transcript = [], stderr = [];
let exitCode = null;
const done = new Promise((resolve) => {
  page.on('console', (msg) => {
    const text = msg.text();
    const m = /^patrolmech-exit (-?\d+)$/.exec(text);
    if (m) { exitCode = Number(m[1]); resolve(); return; }
    (msg.type() === 'log' ? transcript : stderr).push(text);
  });
  page.on('pageerror', (err) => { stderr.push('page error: ' + err.message); resolve(); });
});
const started = Date.now();
await page.goto(url);
const timeout = Number(process.env.PM_PAGE_TIMEOUT || 240) * 1000;
await Promise.race([done, new Promise((r) => setTimeout(r, timeout))]);
const seconds = (Date.now() - started) / 1000;
if (exitCode !== null) {
  // What the run wrote beside it: screenshots and their draw lists.
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of FS.readdir(FS.cwd())) {
      if (!/\.(png|json|wav)$/.test(name)) continue;
      out[name] = Array.from(FS.readFile(name));
    }
    return out;
  });
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(outDir, name), Buffer.from(bytes));
  // Let the last flush of the store reach IndexedDB before the browser goes.
  await page.waitForTimeout(500);
}
fs.writeFileSync(path.join(outDir, 'transcript.jsonl'), transcript.map((l) => l + '\n').join(''));
fs.writeFileSync(path.join(outDir, 'stderr.txt'), stderr.map((l) => l + '\n').join(''));
await context.close();
server.close();
console.error(`page: ${exitCode === null ? 'no exit within ' + timeout / 1000 + ' s' : 'exit ' + exitCode} after ${seconds.toFixed(1)} s`);
process.exit(exitCode === null ? 3 : exitCode);
