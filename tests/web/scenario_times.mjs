// Headless scenario time, natively and in the wasm build under node, taken in one run (scripts/web-bench):
// each scenario's best wall time of ROUNDS runs of each, alternating, and the sums. A scenario of
// nothing but the start gives each program's start-up (loading the wasm, the runtime), which the
// last line leaves out. Usage: node scenario_times.mjs NATIVE_PROGRAM WASM_JS ROUNDS WORK_DIR FILE.scn...
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

const [native, wasm, rounds, work, ...scenarios] = process.argv.slice(2);
fs.mkdirSync(work, { recursive: true });
const empty = path.join(work, 'start_only.scn');
fs.writeFileSync(empty, '# Nothing but the start: the program\'s own start-up.\nclear-settings\nstart\n');
const nodeFlags = (process.env.PM_NODE_FLAGS || '').split(' ').filter((f) => f);
const runs = {
  native: (scn, dir) => [native, ['--headless', '--data-dir', dir, '--scenario', scn]],
  wasm: (scn, dir) => [process.execPath, [...nodeFlags, '--no-experimental-fetch', wasm, '--headless', '--data-dir', dir, '--scenario', scn]],
};
function best(kind, scn) {
  let min = Infinity;
  for (let i = 0; i < Number(rounds); ++i) {
    const dir = path.join(work, `${kind}-data`);
    fs.rmSync(dir, { recursive: true, force: true });
    const [cmd, args] = runs[kind](scn, dir);
    const t = process.hrtime.bigint();
    spawnSync(cmd, args, { stdio: 'ignore', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
    min = Math.min(min, Number(process.hrtime.bigint() - t) / 1e9);
  }
  return min;
}
const row = (name, n, w) => console.log(`${name.padEnd(36)} ${n.toFixed(3).padStart(8)} ${w.toFixed(3).padStart(8)} ${(w / n).toFixed(2).padStart(6)}`);
console.log(`${'seconds, best of ' + rounds.padEnd(19)} ${'native'.padStart(8)} ${'wasm'.padStart(8)} ${'ratio'.padStart(6)}`);
const start = { native: best('native', empty), wasm: best('wasm', empty) };
row('(start-up only)', start.native, start.wasm);
let n = 0, w = 0;
for (const scn of scenarios) {
  const a = best('native', scn), b = best('wasm', scn);
  row(path.basename(scn, '.scn'), a, b);
  n += a;
  w += b;
}
row(`all ${scenarios.length}`, n, w);
const k = scenarios.length;
row(`all ${k}, less ${k} start-ups`, n - k * start.native, w - k * start.wasm);
