#!/usr/bin/env node
// Serves the browser game on the loopback address only, from one or more folders (the first that
// has a file wins), as a static host should serve it:
// - the types browsers need (application/wasm, so game.wasm compiles while it streams);
// - the precompressed file beside the asked one (NAME.br, else NAME.gz) when the browser accepts
//   that encoding, with Content-Encoding and Vary: Accept-Encoding;
// - a strong ETag per file and encoding (a hash of the bytes sent) with Cache-Control: no-cache, so a
//   browser keeps what it has and asks again each visit, and a revalidation that matches gets a 304
//   with no body.
// No directory listings, nothing outside the folders.
//   node serve.js [--port N] FOLDER...      prints "http://127.0.0.1:PORT/" once listening
// A port of 0 (the default) picks a free one. Also used by the browser tests (require).
"use strict";
const crypto = require("crypto");
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png",
};
// Precompressed siblings, best first.
const ENCODINGS = [{ name: "br", suffix: ".br" }, { name: "gzip", suffix: ".gz" }];

// The encodings an Accept-Encoding header allows (q > 0), by name.
function accepted(header) {
  const names = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    if (name && (!q || Number(q[1]) > 0)) names.add(name);
  }
  return names;
}

// True when an If-None-Match header names the tag (strong comparison; "*" matches anything).
function matches(header, tag) {
  if (!header) return false;
  return header.split(",").map((t) => t.trim()).some((t) => t === "*" || t === tag);
}

// Strong tags by file, recomputed when its size or modification time changes.
const tags = new Map();
function etagOf(file, stat, encoding) {
  const known = tags.get(file);
  if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known.tag;
  const digest = crypto.createHash("sha256").update(fs.readFileSync(file)).digest("base64url").slice(0, 27);
  const tag = `"${digest}${encoding ? "-" + encoding : ""}"`;
  tags.set(file, { size: stat.size, mtimeMs: stat.mtimeMs, tag });
  return tag;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// Resolves with { server, url } once listening on 127.0.0.1.
function serve(folders, port = 0) {
  const roots = folders.map((f) => path.resolve(f));
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400).end("bad request");
      return;
    }
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    if (pathname.endsWith("/")) pathname += "index.html";
    const allowed = accepted(request.headers["accept-encoding"]);
    for (const root of roots) {
      const file = path.join(root, pathname);
      // path.join normalises "..": anything that lands outside the root is refused.
      if (file !== root && !file.startsWith(root + path.sep)) break;
      const stat = statFile(file);
      if (!stat) continue;
      let sent = file, sentStat = stat, encoding = null;
      for (const e of ENCODINGS) {
        const sibling = allowed.has(e.name) && statFile(file + e.suffix);
        if (sibling) {
          sent = file + e.suffix;
          sentStat = sibling;
          encoding = e.name;
          break;
        }
      }
      const tag = etagOf(sent, sentStat, encoding);
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        ETag: tag,
        Vary: "Accept-Encoding",
      };
      if (encoding) headers["Content-Encoding"] = encoding;
      if (matches(request.headers["if-none-match"], tag)) {
        response.writeHead(304, headers).end();
        return;
      }
      headers["Content-Length"] = sentStat.size;
      response.writeHead(200, headers);
      if (request.method === "HEAD") response.end();
      else fs.createReadStream(sent).pipe(response);
      return;
    }
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  let port = 0;
  const folders = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port") port = Number(args[++i]);
    else folders.push(args[i]);
  }
  if (!folders.length || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: serve.js [--port N] FOLDER...");
    process.exit(2);
  }
  for (const f of folders)
    if (!fs.existsSync(path.join(f, "index.html")) && folders.length === 1) {
      console.error(`serve.js: ${f} has no index.html (build the web preset first)`);
      process.exit(2);
    }
  serve(folders, port).then(
    ({ url }) => console.log(url),
    (error) => {
      console.error(`serve.js: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
