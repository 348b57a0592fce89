// A campaign server on loopback for the promotion tests, reachable by the page (it answers with
// CORS headers) and by the native program alike. The first part of the path picks how it answers,
// so one server plays every case: http://127.0.0.1:PORT/MODE is the promotion's base.
//   ok        the campaign, its icon (a PNG), the impression and click reports
//   big       a campaign reply over the game's 1 MiB limit
//   slow      the campaign after 3 s
//   nocors    the campaign without Access-Control-Allow-Origin: a browser must refuse it
//   redirect  a redirect of the campaign to another origin (localhost instead of 127.0.0.1)
import http from 'node:http';
import zlib from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
// A 64x64 badge, red over blue.
function iconPng() {
  const size = 64, rows = [];
  for (let y = 0; y < size; ++y) {
    const row = Buffer.alloc(1 + size * 3);
    for (let x = 0; x < size; ++x) row.set(y < size / 2 ? [214, 58, 58] : [61, 139, 255], 1 + x * 3);
    rows.push(row);
  }
  const chunk = (type, data) => {
    const len = Buffer.alloc(4), crc = Buffer.alloc(4), body = Buffer.concat([Buffer.from(type), data]);
    len.writeUInt32BE(data.length);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}

export function promoServer() {
  const icon = iconPng();
  const hits = [];
  const server = http.createServer((req, res) => {
    const [, mode, ...rest] = new URL(req.url, 'http://x').pathname.split('/');
    const route = '/' + rest.join('/');
    const port = server.address().port;
    hits.push(`${mode} ${route}`);
    const cors = mode === 'nocors' ? {} : { 'Access-Control-Allow-Origin': '*' };
    const send = (status, type, body) => res.writeHead(status, { 'Content-Type': type, ...cors }).end(body);
    if (route.startsWith('/veltranaURLManager/public/get-campaign/')) {
      const campaign = () => send(200, 'application/json', JSON.stringify({
        campaign_id: 42, url: 'https://example.com/game', icon: `http://127.0.0.1:${port}/${mode}/icon.png`, status: 1, message: 'ok',
      }));
      if (mode === 'big') send(200, 'application/json', '{"pad":"' + 'x'.repeat(1536 * 1024) + '"}');
      else if (mode === 'slow') setTimeout(campaign, 3000);
      else if (mode === 'redirect') res.writeHead(302, { Location: `http://localhost:${port}/ok${route}`, ...cors }).end();
      else campaign();
    } else if (route === '/icon.png') {
      send(200, 'image/png', icon);
    } else if (/^\/veltranaURLManager\/public\/campaigns-promo\/42\/(impression|click)$/.test(route)) {
      send(200, 'text/plain', 'ok');
    } else {
      send(404, 'text/plain', 'no such thing');
    }
  });
  server.hits = hits;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
