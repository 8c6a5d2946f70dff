// The server of scripts/web.sh (Caddy with platform/web/Caddyfile) on the built site: each
// file's precompressed twin to a browser that takes it, the file as stored otherwise, the
// types a browser needs, and the cache headers the site is made for.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { createServer } from "node:net";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync, gunzipSync } from "node:zlib";
import { SITE, until } from "./helpers.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");

const freePort = () => new Promise((done) => {
  const s = createServer();
  s.listen(0, "127.0.0.1", () => {
    const { port } = s.address();
    s.close(() => done(port));
  });
});

let server, base;
before(async () => {
  const port = await freePort();
  base = `http://127.0.0.1:${port}`;
  server = spawn("bash", ["scripts/web.sh", "--serve-only", "--port", String(port)], { cwd: root, stdio: "ignore", detached: true });
  await until("the server", () => fetch(base + "/").then((r) => r.ok, () => false), 30000);
});
after(() => {
  if (server) process.kill(-server.pid, "SIGTERM");
});

const version = () => readFileSync(join(SITE, "sw.js"), "utf8").match(/const CACHE = "orvane-([0-9a-f]+)"/)[1];

test("web.sh's server: encodings, types and cache headers", async () => {
  const v = version();
  const rows = [
    // path, accepted encodings, the encoding sent, type, cache
    ["/", "br, gzip", "br", "text/html", "no-cache"],
    ["/index.html", "gzip", "gzip", "text/html", "no-cache"],
    [`/orvane.wasm?v=${v}`, "gzip, deflate, br", "br", "application/wasm", "immutable"],
    [`/orvane.wasm?v=${v}`, "gzip", "gzip", "application/wasm", "immutable"],
    ["/orvane.wasm", "", null, "application/wasm", "no-cache"],
    [`/orvane.js?v=${v}`, "br", "br", "text/javascript", "immutable"],
    [`/style.css?v=${v}`, "br", "br", "text/css", "immutable"],
    ["/sw.js", "br", "br", "text/javascript", "no-cache"],
    ["/manifest.webmanifest", "br", "br", "application/manifest+json", "no-cache"],
    [`/orvane-font.woff2?v=${v}`, "br, gzip", null, "font/woff2", "immutable"],
    ["/audio/move.mp3", "br, gzip", null, "audio/mpeg", "no-cache"],
  ];
  for (const [path, accept, encoding, type, cache] of rows) {
    const r = await fetch(base + path, { headers: { "Accept-Encoding": accept } });
    const where = `${path} (${accept || "no encoding"})`;
    assert.equal(r.status, 200, where);
    assert.equal(r.headers.get("content-encoding"), encoding, where);
    assert.ok((r.headers.get("content-type") || "").startsWith(type), `${where}: ${r.headers.get("content-type")}`);
    assert.ok((r.headers.get("cache-control") || "").includes(cache), `${where}: ${r.headers.get("cache-control")}`);
    if (encoding) assert.match(r.headers.get("vary") || "", /accept-encoding/i, where);
  }
  const missing = await fetch(base + "/no-such-file.js");
  assert.equal(missing.status, 404);
});

test("the twins hold the files themselves, and the page names what it loads with the version", async () => {
  const v = version();
  for (const name of ["index.html", "orvane.js", "orvane.wasm", "style.css", "sw.js"]) {
    const stored = readFileSync(join(SITE, name));
    assert.deepEqual(brotliDecompressSync(readFileSync(join(SITE, name + ".br"))), stored, name + ".br");
    assert.deepEqual(gunzipSync(readFileSync(join(SITE, name + ".gz"))), stored, name + ".gz");
  }
  const page = readFileSync(join(SITE, "index.html"), "utf8");
  for (const name of ["dom.js", "looks.js", "style.css", "orvane.js", "orvane.wasm", "orvane-font.woff2"])
    assert.ok(page.includes(`"${name}?v=${v}"`), name);
  assert.ok(!page.includes("@VERSION@"));
  assert.ok(readFileSync(join(SITE, "style.css"), "utf8").includes(`url("orvane-font.woff2?v=${v}")`));
});
