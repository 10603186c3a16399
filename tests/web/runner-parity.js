// The headless runner built for WebAssembly prints, byte for byte, the log the native runner prints
// for the same runs. Each run's arguments are one line of the runs file ("#" lines are comments);
// "@SRC" in a line stands for the source folder, "@FIX" for the packed fixtures folder.
//   node runner-parity.js NATIVE_RUNNERS WASM_RUNNER_JS RUNS_FILE SOURCE_DIR FIXTURE_DIR
// NATIVE_RUNNERS: native runners to compare with, separated by commas; the first one built is used.
// Exit 77 (skipped) when none has been built.
"use strict";
const fs = require("fs");
const { spawnSync } = require("child_process");

const [natives, wasm, runsFile, source, fixtures] = process.argv.slice(2);
const native = natives.split(",").find((path) => fs.existsSync(path));
if (!native) {
  console.log(`skipped: no native runner at ${natives} (build the debug or asan preset first)`);
  process.exit(77);
}
console.log(`comparing with ${native}`);
const runs = fs.readFileSync(runsFile, "utf8").split("\n").map((l) => l.trim()).filter((l) => l && !l.startsWith("#"));
let failed = 0;
for (const line of runs) {
  const args = line.split(/\s+/).map((a) => a.replace("@SRC", source).replace("@FIX", fixtures));
  const run = (command, prefix) => spawnSync(command, [...prefix, ...args], { encoding: "utf8", maxBuffer: 1 << 28 });
  const a = run(native, []);
  const b = run(process.execPath, ["--no-experimental-fetch", wasm]);
  const lines = a.stdout.split("\n").length - 1;
  if (a.status !== b.status || a.stdout !== b.stdout) {
    ++failed;
    const x = a.stdout.split("\n"), y = b.stdout.split("\n");
    let i = 0;
    while (i < x.length && x[i] === y[i]) ++i;
    console.log(`DIFFERENT: ${line}\n  exit ${a.status} native, ${b.status} wasm; first difference at line ${i + 1}:\n` +
      `  native: ${x[i]}\n  wasm:   ${y[i]}\n  wasm stderr: ${b.stderr.slice(0, 500)}`);
  } else {
    console.log(`same: ${line} (${lines} lines, exit ${a.status})`);
  }
}
process.exit(failed ? 1 : 0);
