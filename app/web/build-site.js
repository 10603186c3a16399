#!/usr/bin/env node
// Finishes the served folder once game.js, game.wasm, game.data, the manifest and the icons are in
// it: writes index.html and sw.js from their templates, then a precompressed .gz and .br beside
// every file a server sends compressed.
//   node build-site.js SITE_DIR SHELL_TEMPLATE WORKER_TEMPLATE
// The build's name is a hash of everything the service worker keeps (the page's template
// included), so any change of the game, its content or its page is a new build with a cache of its
// own. The page learns the uncompressed size of each download it counts, for an honest loading bar.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { ICONS } = require("./icons.js");

// What the loading bar counts, in the order the page starts them.
const DOWNLOADS = ["game.wasm", "game.data", "game.js"];
// Everything an offline visit needs; index.html and sw.js are written here.
const PRECACHE = ["index.html", ...DOWNLOADS, "manifest.webmanifest", "icon.svg", ...ICONS.map((i) => i.name)];
// Files sent compressed (PNGs are compressed already).
const COMPRESSED = /\.(html|js|wasm|data|webmanifest|svg|json)$/;

function main() {
  const [site, shellTemplate, workerTemplate] = process.argv.slice(2);
  if (!site || !shellTemplate || !workerTemplate) {
    console.error("usage: build-site.js SITE_DIR SHELL_TEMPLATE WORKER_TEMPLATE");
    return 2;
  }
  const read = (file) => {
    try {
      return fs.readFileSync(file);
    } catch (error) {
      throw new Error(`${file} is missing (${error.code}): build the game and its icons first`);
    }
  };
  const shell = read(shellTemplate).toString("utf8");
  const hash = crypto.createHash("sha256").update(shell);
  for (const name of PRECACHE.filter((n) => n !== "index.html")) hash.update(name).update(read(path.join(site, name)));
  const build = hash.digest("hex").slice(0, 16);

  const sizes = Object.fromEntries(DOWNLOADS.map((name) => [name, fs.statSync(path.join(site, name)).size]));
  const fill = (template, values) => template.replace(/@TAPEWISE_(\w+)@/g, (whole, key) => {
    if (!(key in values)) throw new Error(`unknown placeholder ${whole}`);
    return values[key];
  });
  write(path.join(site, "index.html"), fill(shell, { BUILD: build, SIZES: JSON.stringify(sizes) }));
  write(path.join(site, "sw.js"),
    fill(read(workerTemplate).toString("utf8"), { BUILD: build, PRECACHE: JSON.stringify(PRECACHE) }));

  for (const name of fs.readdirSync(site)) {
    const file = path.join(site, name);
    if (!COMPRESSED.test(name) || !fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    write(`${file}.gz`, zlib.gzipSync(bytes, { level: 9 }));
    write(`${file}.br`, zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_MODE]: name.endsWith(".wasm") || name.endsWith(".data")
        ? zlib.constants.BROTLI_MODE_GENERIC : zlib.constants.BROTLI_MODE_TEXT,
    } }));
  }
  console.log(`build-site: build ${build} in ${site}`);
  return 0;
}

// Through a temporary file: a server never sends half a file.
function write(file, data) {
  fs.writeFileSync(`${file}.tmp`, data);
  fs.renameSync(`${file}.tmp`, file);
}

if (require.main === module) {
  try {
    process.exitCode = main();
  } catch (error) {
    console.error(`build-site: ${error.message}`);
    process.exitCode = 1;
  }
}

module.exports = { DOWNLOADS, PRECACHE };
