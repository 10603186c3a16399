#!/usr/bin/env node
// Serves the browser game on the loopback address only, from one or more folders (the first that
// has a file wins), with the types browsers need (application/wasm streams). No directory listings,
// nothing outside the folders.
//   node serve.js [--port N] FOLDER...      prints "http://127.0.0.1:PORT/" once listening
// A port of 0 (the default) picks a free one. Also used by the browser tests (require).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png",
};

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
    if (pathname.endsWith("/")) pathname += "index.html";
    for (const root of roots) {
      const file = path.join(root, pathname);
      // path.join normalises "..": anything that lands outside the root is refused.
      if (file !== root && !file.startsWith(root + path.sep)) break;
      let stat;
      try {
        stat = fs.statSync(file);
      } catch {
        continue;
      }
      if (!stat.isFile()) continue;
      response.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": stat.size,
        "Cache-Control": "no-cache",
      });
      if (request.method === "HEAD") response.end();
      else fs.createReadStream(file).pipe(response);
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
