// Compares two transcripts line by line: the same events, the same texts, and numbers equal within
// a millimetre's worth. The browser build's libm rounds a few functions differently from glibc's,
// so a car's position after 20 s of physics can differ in the fourth decimal; anything more is a
// real difference. Usage: node same_transcript.mjs NATIVE WASM (exit 1 on the first difference).
import fs from 'node:fs';

const [a, b] = process.argv.slice(2).map((f) => fs.readFileSync(f, 'utf8').split('\n').filter((l) => l));
function same(x, y) {
  if (typeof x === 'number' && typeof y === 'number') return Math.abs(x - y) <= 1e-3 + 1e-6 * Math.abs(x);
  if (Array.isArray(x) && Array.isArray(y)) return x.length === y.length && x.every((v, i) => same(v, y[i]));
  if (x && y && typeof x === 'object' && typeof y === 'object') {
    const kx = Object.keys(x).sort(), ky = Object.keys(y).sort();
    return same(kx, ky) && kx.every((k) => same(x[k], y[k]));
  }
  return x === y;
}
const parse = (l) => { try { return JSON.parse(l); } catch { return l; } };
for (let i = 0; i < Math.max(a.length, b.length); ++i) {
  if (i >= a.length || i >= b.length || !same(parse(a[i]), parse(b[i]))) {
    console.log(`line ${i + 1}:\n< ${a[i] ?? '(none)'}\n> ${b[i] ?? '(none)'}`);
    process.exit(1);
  }
}
