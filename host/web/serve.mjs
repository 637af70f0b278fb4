// Serves the browser build's page (build/web/page) on 127.0.0.1 as a production host should
// (docs/web.md): names that carry their content's hash are immutable for a year; everything else
// (index.html, sw.js, the manifest, the icons) is revalidated with its ETag (304 when it has not
// changed); the build's brotli copy where the browser accepts brotli, its gzip copy otherwise.
// `node host/web/serve.mjs [FOLDER] [PORT]` prints the page's address; the browser test imports
// serve() and listens on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// As finish-page.mjs names the code and the content: twelve hexadecimal digits of their hash.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';
const REVALIDATE = 'no-cache';
// The build's compressed copies, best first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

function accepts(request, encoding) {
  return new RegExp(`\\b${encoding}\\b`).test(request.headers['accept-encoding'] || '');
}

// The copy to send: [file, its stat, content-encoding or null].
function variant(request, file, callback) {
  const next = (index) => {
    if (index === ENCODINGS.length) {
      fs.stat(file, (error, stat) => callback(error || !stat.isFile() ? null : [file, stat, null]));
      return;
    }
    const [encoding, suffix] = ENCODINGS[index];
    if (!accepts(request, encoding)) return next(index + 1);
    fs.stat(file + suffix, (error, stat) =>
      error || !stat.isFile() ? next(index + 1) : callback([file + suffix, stat, encoding]));
  };
  next(0);
}

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    const type = TYPES[path.extname(file)];
    if (!file.startsWith(root + path.sep) || !type ||
        (request.method !== 'GET' && request.method !== 'HEAD')) {
      response.writeHead(404).end();
      return;
    }
    variant(request, file, (found) => {
      if (!found) {
        response.writeHead(404).end();
        return;
      }
      const [sent, stat, encoding] = found;
      const etag = `"${stat.size.toString(16)}-${Math.round(stat.mtimeMs).toString(16)}` +
                   `${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'content-type': type,
        'cache-control': HASHED.test(file) ? IMMUTABLE : REVALIDATE,
        'etag': etag,
        'last-modified': stat.mtime.toUTCString(),
        'vary': 'Accept-Encoding',
      };
      if (encoding) headers['content-encoding'] = encoding;
      const known = (request.headers['if-none-match'] || '').split(/\s*,\s*/);
      if (known.includes(etag) || known.includes('W/' + etag)) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, {...headers, 'content-length': stat.size});
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(sent).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web/page';
  const server = await serve(folder, Number(process.argv[3] || 8765));
  console.log(`Plumora is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
