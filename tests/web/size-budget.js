// The download: game.js, game.wasm and game.data, raw and gzip-compressed (level 9, as a server
// would send them). Fails when the gzip total passes the budget.
//   node size-budget.js SITE_DIR BUDGET_BYTES
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [site, budgetText] = process.argv.slice(2);
const budget = Number(budgetText);
if (!site || !(budget > 0)) {
  console.error("usage: size-budget.js SITE_DIR BUDGET_BYTES");
  process.exit(2);
}
let raw = 0, gzip = 0;
for (const name of ["game.js", "game.wasm", "game.data"]) {
  const file = path.join(site, name);
  if (!fs.existsSync(file)) {
    console.error(`${file} is missing: build the web preset first`);
    process.exit(1);
  }
  const bytes = fs.readFileSync(file);
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gzip += packed;
  console.log(`${name.padEnd(10)} ${String(bytes.length).padStart(9)} raw ${String(packed).padStart(9)} gzip`);
}
console.log(`${"total".padEnd(10)} ${String(raw).padStart(9)} raw ${String(gzip).padStart(9)} gzip (budget ${budget})`);
if (gzip > budget) {
  console.error(`the download grew past its budget: ${gzip} > ${budget} bytes gzip`);
  process.exit(1);
}
