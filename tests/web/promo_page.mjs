// The promotion's requests in the page go through the browser's fetch, with the native client's
// time-out, size limit and transcript events: for each way a campaign server answers (see
// promo_server.mjs), the page's main menu and the native program's headless one ask the same server,
// and their network events (requests, replies and their errors, the link opened) are compared.
// Where the browser must differ, the page's own outcome is checked: a reply without CORS headers is
// refused, and a redirect to another origin, which the native client refuses, is followed.
// Usage: node promo_page.mjs BUILD_DIR NATIVE_PROGRAM OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { openGame } from './page_kit.mjs';
import { promoServer } from './promo_server.mjs';

const [buildDir, native, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const here = path.dirname(new URL(import.meta.url).pathname);
const server = await promoServer();
const port = server.address().port;
const timeout = 1;  // seconds, for the slow server's sake
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

// An event without its timing, which differs between a headless run and a page at real time.
const bare = (e) => { const { frame, real, game, ...rest } = e; return rest; };
const show = (events) => events.map((e) => '  ' + JSON.stringify(e)).join('\n');

// The server answers from this process: the native program runs beside it, never blocking it.
async function nativeEvents(mode, scenario) {
  const data = path.join(outDir, `native-${mode}`);
  fs.rmSync(data, { recursive: true, force: true });
  const out = await new Promise((resolve) => execFile(native,
    ['--headless', '--data-dir', data, '--promo-base', `http://127.0.0.1:${port}/${mode}`, '--http-timeout', String(timeout),
     '--scenario', path.join(here, scenario)],
    { env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } }, (err, stdout) => resolve(stdout || '')));
  return out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l))
    .filter((e) => ['http', 'http-reply', 'url'].includes(e.kind)).map(bare);
}

async function pageEvents(mode, press) {
  const game = await openGame(buildDir, { query: `promo-base=http://127.0.0.1:${port}/${mode}&http-timeout=${timeout}` });
  try {
    await game.page.goto(game.url);
    await game.scene('MainMenu');
    const events = () => game.page.evaluate(() => JSON.parse(Module.ccall('pm_page_events', 'string', [], [])));
    // Settled: every request has its reply, and nothing new for a while.
    let last = -1;
    await game.until('the promotion\'s requests to settle', async () => {
      const e = await events(), asked = e.filter((x) => x.kind === 'http').length;
      const settled = asked > 0 && asked === e.filter((x) => x.kind === 'http-reply').length && e.length === last;
      last = e.length;
      return settled;
    }, 15).catch(() => {});
    if (press) {
      await game.tap('Promotion_Button');
      await game.page.waitForTimeout(700);
    }
    return (await events()).map(bare);
  } finally {
    fs.writeFileSync(path.join(outDir, `page-${mode}-console.txt`), game.log.join('\n') + '\n');
    await game.close();
  }
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
try {
  for (const [mode, scenario, press] of [['ok', 'promo_press.scn', true], ['big', 'promo_wait.scn'], ['slow', 'promo_wait.scn']]) {
    const n = await nativeEvents(mode, scenario), w = await pageEvents(mode, press);
    check(n.length > 1 && same(n, w), `${mode}: the page's network events are the native program's (${n.length} events)` +
          (same(n, w) ? '' : `\n natively:\n${show(n)}\n in the page:\n${show(w)}`));
  }
  const errorOf = (events) => (events.find((e) => e.kind === 'http-reply') || {}).error;
  const ok = await nativeEvents('ok', 'promo_wait.scn');
  check(ok.length === 6 && ok.every((e) => e.kind !== 'http-reply' || e.error === ''), 'ok: natively the campaign, its icon and the impression come');
  check(errorOf(await nativeEvents('big', 'promo_wait.scn')) === 'reply larger than 1 MiB', 'big: natively refused as over 1 MiB');
  check(errorOf(await nativeEvents('slow', 'promo_wait.scn')) === 'Timeout was reached', 'slow: natively timed out');

  const nocors = await pageEvents('nocors');
  const nocorsHeld = /refused by the browser/.test(errorOf(nocors)) && nocors.length === 2;
  check(nocorsHeld, 'nocors: the page refuses a reply without CORS headers, and asks nothing more' + (nocorsHeld ? '' : '\n' + show(nocors)));
  const nativeRedirect = errorOf(await nativeEvents('redirect', 'promo_wait.scn'));
  check(/^redirect to http:\/\/localhost:\d+\/ok\/.* refused: it leaves http:\/\/127\.0\.0\.1:\d+$/.test(nativeRedirect),
        `redirect: natively refused (${nativeRedirect})`);
  const pageRedirect = await pageEvents('redirect');
  const followed = errorOf(pageRedirect) === '' && pageRedirect.length === 6;
  check(followed, 'redirect: the browser follows it to the other origin, and the campaign comes from there' +
        (followed ? '' : '\n' + show(pageRedirect)));
} catch (e) {
  check(false, e.message);
}
server.close();
console.log(failures.length ? `promotion in the page: ${failures.length} FAILED` : 'promotion in the page: all held');
process.exit(failures.length ? 1 : 0);
