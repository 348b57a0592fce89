// Runs the render bench (bench/window/render_bench.cpp, built for the browser by scripts/web-bench)
// in Debian's chromium, headless, on SwiftShader's WebGL 2, and prints its table.
// Usage: node render_bench_page.mjs BUILD_DIR [BENCH ARGUMENTS...]
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';
import { findChromium, chromiumArgs } from './page_kit.mjs';

const [buildDir, ...benchArgs] = process.argv.slice(2);
// Isolated from other origins, the page's clock ticks in microseconds rather than tenths of a millisecond.
const server = await serve(buildDir, 0, { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumArgs });
const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
let code = null;
const done = new Promise((resolve) => {
  page.on('console', (m) => {
    const exit = /^patrolmech-exit (-?\d+)$/.exec(m.text());
    if (exit) { code = Number(exit[1]); resolve(); } else console.log(m.text());
  });
  page.on('pageerror', (e) => { console.log('page error: ' + e.message); resolve(); });
});
await page.goto(`http://127.0.0.1:${server.address().port}/bench.html?args=${encodeURIComponent(benchArgs.join(' '))}`);
await Promise.race([done, new Promise((r) => setTimeout(r, 600 * 1000))]);
await browser.close();
server.close();
process.exit(code === null ? 3 : code);
