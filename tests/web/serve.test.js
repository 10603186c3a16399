// The bundled server against the built site: each encoding a browser may accept gets the right
// precompressed file (which decodes to the file itself), the right type and a strong ETag of its
// own; a revalidation with that tag gets a 304 without a body; nothing outside the folder is sent.
//   node serve.test.js SITE_DIR
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const { serve } = require(path.join(__dirname, "..", "..", "app", "web", "serve.js"));

const site = process.argv[2];
if (!site) {
  console.error("usage: serve.test.js SITE_DIR");
  process.exit(2);
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

const DECODE = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };

const CASES = [
  // file, Accept-Encoding, expected Content-Encoding, expected type
  ["game.wasm", "gzip, deflate, br", "br", "application/wasm"],
  ["game.wasm", "gzip", "gzip", "application/wasm"],
  ["game.wasm", "br;q=0, gzip;q=0.8", "gzip", "application/wasm"],
  ["game.wasm", "", undefined, "application/wasm"],
  ["game.data", "br", "br", "application/octet-stream"],
  ["", "gzip, br", "br", "text/html; charset=utf-8"],
  ["sw.js", "identity", undefined, "text/javascript; charset=utf-8"],
  ["icon-512.png", "gzip, br", undefined, "image/png"],
];

(async () => {
  const { server, url } = await serve([site]);
  const failures = [];
  const check = (ok, text) => { if (!ok) failures.push(text); };
  try {
    const tags = new Set();
    for (const [name, accept, encoding, type] of CASES) {
      const label = `${name || "/"} with Accept-Encoding "${accept}"`;
      const first = await get(url + name, { "Accept-Encoding": accept });
      const file = fs.readFileSync(path.join(site, name || "index.html"));
      check(first.status === 200, `${label}: status ${first.status}`);
      check(first.headers["content-encoding"] === encoding, `${label}: Content-Encoding ${first.headers["content-encoding"]}, not ${encoding}`);
      check(first.headers["content-type"] === type, `${label}: Content-Type ${first.headers["content-type"]}`);
      check(first.headers.vary === "Accept-Encoding", `${label}: no Vary: Accept-Encoding`);
      check(DECODE[encoding](first.body).equals(file), `${label}: the body does not decode to ${name || "index.html"}`);
      const tag = first.headers.etag;
      check(/^"[^"]+"$/.test(tag || ""), `${label}: no strong ETag (${tag})`);
      tags.add(`${name} ${encoding} ${tag}`);
      const again = await get(url + name, { "Accept-Encoding": accept, "If-None-Match": tag });
      check(again.status === 304 && again.body.length === 0 && again.headers.etag === tag,
        `${label}: revalidation got ${again.status} with ${again.body.length} bytes`);
      const other = await get(url + name, { "Accept-Encoding": accept, "If-None-Match": '"something-else"' });
      check(other.status === 200, `${label}: a stale tag got ${other.status}`);
    }
    // One tag per representation: the same file in two encodings never shares one.
    const wasmTags = [...tags].filter((t) => t.startsWith("game.wasm ")).map((t) => t.split(" ")[2]);
    check(new Set(wasmTags).size === 3, `game.wasm's encodings share tags: ${wasmTags.join(" ")}`);
    for (const outside of ["..%2f..%2fCMakeCache.txt", "%2e%2e/%2e%2e/CMakeCache.txt"]) {
      const response = await get(url + outside);
      check(response.status === 404, `${outside}: status ${response.status}`);
    }
  } finally {
    server.close();
  }
  if (failures.length) {
    console.error(failures.join("\n"));
    process.exit(1);
  }
  console.log(`serve: ${CASES.length} requests and their revalidations as expected`);
})().catch((error) => {
  console.error(error.stack || error);
  process.exit(1);
});
