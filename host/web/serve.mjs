// Serves the browser build's folder on 127.0.0.1, gzip-compressed where the browser accepts it
// (as a real host would serve it). `node host/web/serve.mjs [FOLDER] [PORT]` prints the page's
// address; the browser test imports serve() and listens on a free port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const compressed = new Map();  // path -> {mtime, body}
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
    if (!file.startsWith(root + path.sep) || !TYPES[path.extname(file)]) {
      response.writeHead(404).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404).end();
        return;
      }
      const headers = {'content-type': TYPES[path.extname(file)], 'cache-control': 'no-cache'};
      const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      if (!gzip) {
        response.writeHead(200, {...headers, 'content-length': stat.size});
        fs.createReadStream(file).pipe(response);
        return;
      }
      let cached = compressed.get(file);
      if (!cached || cached.mtime !== stat.mtimeMs) {
        cached = {mtime: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file))};
        compressed.set(file, cached);
      }
      response.writeHead(200, {...headers, 'content-encoding': 'gzip',
                               'content-length': cached.body.length});
      response.end(cached.body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build/web';
  const server = await serve(folder, Number(process.argv[3] || 8765));
  console.log(`Plumora is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
