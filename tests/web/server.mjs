// A static file server for the tests: the site's folder on 127.0.0.1 at a free port.
//
// With { compress: true } it answers as a static host set up for the site should: a file's
// precompressed twin (name.br, name.gz) when the request accepts that encoding, else the
// file brotli- or gzip-compressed on the fly (kept in memory), with the cache headers of
// web.sh's server. Without it, files go out as stored.
import { createServer } from "node:http";
import { access, readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { brotliCompressSync, gzipSync, constants } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".woff2": "font/woff2",
  ".png": "image/png",
  ".mp3": "audio/mpeg",
  ".webmanifest": "application/manifest+json",
};
// Already compressed; a second compression gains nothing.
const STORED = new Set([".woff2", ".png", ".mp3"]);

// The page and the service worker are revalidated on every visit (their names never change);
// everything else is named by the page and the worker's version, so a day's caching is safe.
export function cacheControl(path) {
  if (path.endsWith("/") || path.endsWith(".html") || path.endsWith("sw.js")) return "no-cache";
  return "public, max-age=86400";
}

async function encoded(file, encoding, memo) {
  const key = file + "\0" + encoding;
  if (memo.has(key)) return memo.get(key);
  let body;
  try {
    body = await readFile(file + (encoding === "br" ? ".br" : ".gz"));
  } catch {
    const raw = await readFile(file);
    body = encoding === "br"
      ? brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })
      : gzipSync(raw, { level: 9 });
  }
  memo.set(key, body);
  return body;
}

// Resolves with { url, close() }. Paths outside the folder are refused.
export function serve(root, { compress = false } = {}) {
  const base = normalize(root + sep);
  const memo = new Map();
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(base)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const type = TYPES[extname(file)] || "application/octet-stream";
      const accepts = String(req.headers["accept-encoding"] || "");
      const encoding = !compress || STORED.has(extname(file)) ? null
        : /\bbr\b/.test(accepts) ? "br" : /\bgzip\b/.test(accepts) ? "gzip" : null;
      if (!encoding) {
        const body = await readFile(file);
        const headers = { "Content-Type": type };
        if (compress) headers["Cache-Control"] = cacheControl(path);
        res.writeHead(200, headers);
        res.end(body);
        return;
      }
      await access(file);  // a twin without its original is not served
      const body = await encoded(file, encoding, memo);
      res.writeHead(200, {
        "Content-Type": type,
        "Content-Encoding": encoding,
        "Vary": "Accept-Encoding",
        "Cache-Control": cacheControl(path),
      });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(() => done()); }),
      });
    });
  });
}
