// The web build in headless Chromium, as a phone (390x844 CSS pixels, pixel ratio 2, touch).
//   node browser.test.js CASE SITE_DIR FIXTURE_DIR [SHOT_DIR]
// Cases:
//   level     the first level draws: first-frame time, a real picture with the characters' colours
//             where they stand; a lost WebGL context pauses play under a notice and its restore
//             resumes it with the same picture; the phone turned sideways pauses under a prompt; the
//             canvas follows a resize; the manifest and its PNG icons; no WebGL2 gets a message
//   tap       a tap on an enemy's zone (found through the page's test hook) starts a wrap, and the
//             audio context (held until then) runs and the wrap's sound reaches the output; the hit
//             vibrates the phone lightly; a mouse click on another zone starts the next
//   progress  a fixture level won, continue tapped, the page reloaded: the next level opens; the
//             page hidden pauses play and its sound, saves and opens the pause panel, whose RESUME
//             plays on
//   storage   local storage that throws on every write: reported once, a notice on the page, play
//             goes on in memory
//   loading   the bar's total is the three files' sizes and its values only grow; a failed
//             game.data shows Retry, which loads the game
//   offline   a second visit asks the server for nothing but the service worker's update check, a
//             third loads with the server gone; no log in the console without ?debug
//   update    a new build on the server: the visit that finds it still plays the old one, the next
//             launch plays the new build and only its cache is left
//   speed     (by hand, not in CTest: it times the machine as much as the page) the first level frame
//             on an emulated slow 4G link on a first visit, and offline on a second, against goals
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const os = require("os");
const { withBrowser, check } = require("./harness.js");

const APP_WEB = path.join(__dirname, "..", "..", "app", "web");

const [caseName, siteDir, fixtureDir, shotDir] = process.argv.slice(2);

// RGBA samples of a PNG screenshot, decoded by the page itself: at each CSS point, the pixels of a
// (2r+1)^2 square around it; plus the number of distinct colours over a coarse grid.
async function inspect(game, png, points, r = 6) {
  return game.page.evaluate(async ({ base64, points, r }) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const scale = bitmap.width / innerWidth;
    const pixel = (x, y) => Array.from(context.getImageData(Math.round(x), Math.round(y), 1, 1).data);
    const colours = new Set();
    for (let y = 0; y < bitmap.height; y += 23)
      for (let x = 0; x < bitmap.width; x += 23) colours.add(pixel(x, y).slice(0, 3).join(","));
    const samples = points.map((p) => {
      const out = [];
      for (let dy = -r; dy <= r; dy += 2)
        for (let dx = -r; dx <= r; dx += 2) out.push(pixel((p.x + dx) * scale, (p.y + dy) * scale));
      return out;
    });
    return { width: bitmap.width, height: bitmap.height, colours: colours.size, samples };
  }, { base64: png.toString("base64"), points, r });
}

const blue = ([r, g, b]) => b > r + 60 && b > g + 15;
const red = ([r, g, b]) => r > g + 60 && r > b + 60;

// A real picture of the first level: many colours, and the blue player and a red enemy where they
// stand, each one the camera shows (the level may open on a shot of its thugs alone).
async function checkPicture(game, label) {
  // Play held (as under the page's own prompts) so that the picture is of the frame the points are
  // of: the characters move on between a point asked for and a screenshot taken.
  await game.page.evaluate(() => Module._tapewise_set_covered(1));
  await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  try {
    await checkHeldPicture(game, label);
  } finally {
    await game.page.evaluate(() => Module._tapewise_set_covered(0));
  }
}
async function checkHeldPicture(game, label) {
  const player = await game.screenPoint("Player");
  // Either thug of the first area: one may stand behind the player once they reach it.
  const enemies = [await game.screenPoint("EnemyArea1/Enemy1"), await game.screenPoint("EnemyArea1/Enemy2")];
  const size = game.page.viewportSize();
  const shown = (p) => p && p.x >= 12 && p.y >= 12 && p.x <= size.width - 12 && p.y <= size.height - 12;
  const points = [player, ...enemies].filter(shown);
  check(points.length, `${label}: neither the player nor an enemy on screen: ${JSON.stringify([player, ...enemies])}`);
  const png = await game.page.screenshot();
  if (shotDir) fs.writeFileSync(path.join(shotDir, `${label}.png`), png);
  const seen = await inspect(game, png, points, 12);
  check(seen.width === 780 && seen.height === 1688, `${label}: screenshot is ${seen.width}x${seen.height}, not 780x1688`);
  check(seen.colours >= 12, `${label}: only ${seen.colours} colours on the screen: not a real picture`);
  const at = (p) => seen.samples[points.indexOf(p)];
  check(!shown(player) || at(player).some(blue), `${label}: no player blue around ${JSON.stringify(player)}`);
  const thugs = enemies.filter(shown);
  check(!thugs.length || thugs.some((p) => at(p).some(red)), `${label}: no enemy red around ${JSON.stringify(thugs)}`);
}

// The game started and its first level frame drawn, without relying on the console.
async function waitForLevel(game, timeout = 60000) {
  await game.page.waitForFunction(() => window.Module && Module._tapewise_first_level_frame_ms &&
    Module.tapewise.firstLevelFrameMs() >= 0, null, { timeout, polling: 50 });
  return game.page.evaluate(() => Module.tapewise.firstLevelFrameMs());
}

// Frames do not move for a while: play is paused.
async function checkPaused(game, label) {
  const at = await game.frames();
  await game.page.waitForTimeout(400);
  check(await game.frames() === at, `${label}: frames ran`);
}

// The service worker of the page's build is active and its cache holds the build.
async function waitForOffline(game) {
  return game.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const build = Module.tapewise.build;
    for (let i = 0; i < 200 && !(await caches.has("tapewise-" + build)); ++i) await new Promise((r) => setTimeout(r, 50));
    return { build, active: !!registration.active, caches: await caches.keys() };
  });
}

const CASES = {
  async level(session) {
    const game = await session.newPage();
    const started = await game.goto("?events");
    const line = await game.waitForLog(/web: first level frame drawn (\d+) ms/, 60000);
    console.log(`first level frame: ${/(\d+) ms/.exec(line)[1]} ms after navigation (${Date.now() - started} ms by the test's clock)`);
    await game.waitForLog(/Load scene Level01 completed!!!/, 1000);
    const buffer = await game.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check(buffer[0] === 780 && buffer[1] === 1688, `drawing buffer ${buffer} is not the CSS size times the pixel ratio 2`);
    // Level01 opens on a shot of its thugs (about 130 frames): the pictures are of the play after it.
    await game.page.waitForFunction(() => Module.tapewise.frames() > 180, null, { timeout: 60000 });
    await checkPicture(game, "level");

    // The lost context is waited out and every GL object comes back.
    await game.page.evaluate(() => {
      window.loseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await game.waitForLog(/warning web: WebGL context lost/, 10000);
    check(await game.page.isVisible("#graphics"), "no notice while the WebGL context is lost");
    await checkPaused(game, "context lost");
    await game.page.evaluate(() => window.loseContext.restoreContext());
    await game.waitForLog(/log web: WebGL context restored, every GL object rebuilt/, 10000);
    const frames = await game.frames();
    await game.page.waitForFunction((f) => Module.tapewise.frames() > f + 2, frames, { timeout: 20000 });
    check(!await game.page.isVisible("#graphics"), "the context-loss notice stays after the restore");
    await checkPicture(game, "level-restored");

    // Sideways: a prompt over the paused game; upright again, play goes on.
    await game.page.setViewportSize({ width: 844, height: 390 });
    await game.page.waitForSelector("#rotate", { state: "visible", timeout: 5000 });
    await checkPaused(game, "landscape");
    await game.page.setViewportSize({ width: 390, height: 844 });
    await game.page.waitForSelector("#rotate", { state: "hidden", timeout: 5000 });
    const upright = await game.frames();
    await game.page.waitForFunction((f) => Module.tapewise.frames() > f, upright, { timeout: 10000 });
    check(!game.count(/ error /), `errors in the log:\n${game.lines.join("\n")}`);

    // A smaller window: the drawing buffer follows at the same pixel ratio.
    await game.page.setViewportSize({ width: 360, height: 740 });
    await game.page.waitForFunction(() => Module.canvas.width === 720 && Module.canvas.height === 1480, null,
      { timeout: 10000 });

    // The manifest's icons and the apple-touch-icon: each a PNG of the size it claims.
    const manifest = await game.page.evaluate(async () => {
      const response = await fetch(document.querySelector("link[rel=manifest]").href);
      const json = await response.json();
      const touch = document.querySelector("link[rel=apple-touch-icon]");
      const all = [...json.icons, { src: touch.getAttribute("href"), sizes: touch.sizes.value, type: "image/png" }];
      const icons = await Promise.all(all.map(async (icon) => {
        const file = await fetch(new URL(icon.src, response.url));
        const blob = await file.blob();
        if (icon.type !== "image/png") return { ...icon, ok: file.ok, served: blob.type };
        const bitmap = await createImageBitmap(blob);
        return { ...icon, ok: file.ok, served: blob.type, drawn: `${bitmap.width}x${bitmap.height}` };
      }));
      return { ...json, icons };
    });
    check(manifest.name === "Tapewise" && manifest.display === "standalone" && manifest.orientation === "portrait",
      `manifest: ${JSON.stringify(manifest)}`);
    const pngs = manifest.icons.filter((i) => i.type === "image/png");
    for (const icon of manifest.icons)
      check(icon.ok && icon.served === icon.type && (icon.type !== "image/png" || icon.drawn === icon.sizes),
        `icon ${JSON.stringify(icon)}`);
    for (const [sizes, purpose] of [["192x192", "any"], ["512x512", "any"], ["512x512", "maskable"], ["180x180", undefined]])
      check(pngs.some((i) => i.sizes === sizes && i.purpose === purpose), `no ${sizes} PNG icon for ${purpose}`);

    // No WebGL2: the page says so instead of a blank canvas.
    const bare = await session.newPage(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
      };
    });
    await bare.goto();
    const message = await bare.page.textContent("#message");
    check(/needs WebGL2/.test(message) && await bare.page.isVisible("#message"), `no WebGL2, and the page shows: ${message}`);
  },

  async tap(session) {
    // The browser's vibration call, recorded: what the phone would feel.
    const game = await session.newPage(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    });
    await game.goto("?content=brawl&events");
    await game.waitForLog(/Load scene Brawl completed!!!/, 60000);
    await game.waitForLog(/SetContainer EnemyArea1/, 30000);
    // Sound: the browser holds the audio context until the first tap; the wrap's sounds then reach
    // an analyser on the game's output.
    const before = await game.page.evaluate(() => { Module.tapewiseAudio.listen(); return Module.tapewiseAudio.state(); });
    check((await game.page.evaluate(() => window.vibrations)).length === 0, "a vibration before any hit");
    await game.tapUntil("EnemyArea1/Enemy1/hips/spine/HandsZone", /event PlayerStartWrap/);
    check(game.count(/event PlayerStartWrap/) === 1, "one tap, one wrap");
    const heard = await game.page.evaluate(async () => {
      let loudest = 0;
      for (let i = 0; i < 100 && loudest < 0.01; ++i) {
        await new Promise((r) => setTimeout(r, 10));
        loudest = Math.max(loudest, Module.tapewiseAudio.level());
      }
      return { state: Module.tapewiseAudio.state(), loudest };
    });
    console.log(`audio context ${before} before the first tap, ${heard.state} after; loudest sample ${heard.loudest.toFixed(3)}`);
    check(heard.state === "running", `the audio context is ${heard.state} after the first tap`);
    check(heard.loudest > 0.01, `no sound reached the output during the wrap (loudest sample ${heard.loudest})`);
    await game.waitForLog(/event PlayVibroEvent Type=1/, 5000);
    const felt = await game.page.evaluate(() => window.vibrations);
    check(JSON.stringify(felt) === "[15]", `the hit's light buzz is one 15 ms vibration, not ${JSON.stringify(felt)}`);
    await game.waitForLog(/event PlayerStopWrap/, 30000);
    const from = game.lines.length;
    await game.tapUntil("EnemyArea1/Enemy1/hips/LegsZone", /event PlayerStartWrap/, { mouse: true });
    check(game.count(/event PlayerStartWrap/) === 2, `one click, one wrap:\n${game.lines.slice(from).join("\n")}`);
    check(!game.count(/ error /), `errors in the log:\n${game.lines.join("\n")}`);
  },

  async progress(session) {
    // The page's visibility under the test's control: the game reads document.hidden.
    const game = await session.newPage(() => {
      window.testHidden = false;
      Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => window.testHidden });
      Object.defineProperty(Document.prototype, "visibilityState", { configurable: true,
        get: () => (window.testHidden ? "hidden" : "visible") });
    });
    await game.goto("?content=stroll&events");
    await game.waitForLog(/Load scene Stroll1 completed!!!/, 60000);
    await game.waitForLog(/event GameCompletedEvent/, 60000);
    await game.tapUntil("GameScreens/WinScreen/ContinueButton", /event PressContinueEvent/, { tries: 30 });
    await game.waitForLog(/Load scene Stroll2 completed!!!/, 30000);

    // Hidden: play stops and the store is written whole.
    await game.page.evaluate(() => localStorage.removeItem("tapewise.prefs"));
    await game.page.evaluate(() => { window.testHidden = true; document.dispatchEvent(new Event("visibilitychange")); });
    await game.waitForLog(/log web: page hidden, play paused/, 5000);
    const hiddenAt = await game.frames();
    await game.page.waitForTimeout(500);
    check(await game.frames() === hiddenAt, "frames ran while the page was hidden");
    // The continue tap started the sound; hidden, it holds.
    await game.page.waitForFunction(() => Module.tapewiseAudio.state() === "suspended", null, { timeout: 5000 });
    const saved = await game.page.evaluate(() => localStorage.getItem("tapewise.prefs"));
    check(saved && saved.startsWith("tapewise-prefs 1\n") && saved.includes("\ni NextSceneName 1\n"),
      `the page hid without writing the whole store (the next level, index 1): ${saved}`);
    await game.page.evaluate(() => { window.testHidden = false; document.dispatchEvent(new Event("visibilitychange")); });
    await game.waitForLog(/log web: page shown, play goes on/, 5000);
    await game.page.waitForFunction((f) => Module.tapewise.frames() > f, hiddenAt, { timeout: 10000 });
    await game.page.waitForFunction(() => Module.tapewiseAudio.state() === "running", null, { timeout: 5000 });
    // Hidden mid-level, the game opened its pause panel: it holds until RESUME is tapped.
    await game.waitForLog(/log pause: the panel is open and the game holds/, 1000);
    await game.tapUntil("ResumeButton", /log pause: the game plays on/);

    // A reload opens the level the store remembers.
    const from = game.lines.length;
    await game.page.reload();
    const first = await game.waitForLog(/Load scene \w+ completed!!!/, 60000, from);
    check(/Stroll2/.test(first), `after the reload the first level is not Stroll2: ${first}`);
    check(!game.count(/ error /), `errors in the log:\n${game.lines.join("\n")}`);
  },

  async storage(session) {
    const game = await session.newPage(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });
    await game.goto("?content=stroll&events");
    await game.waitForLog(/error preferences: local storage refused to save "tapewise.prefs" \(QuotaExceededError: /, 60000);
    await game.page.waitForSelector("#storage", { state: "visible", timeout: 5000 });
    // The level still plays, and its win is remembered in memory (the next level is chosen).
    await game.waitForLog(/event GameCompletedEvent/, 60000);
    await game.waitForLog(/\[SAVE SCENE\]: Stroll2/, 5000);
    await game.tapUntil("GameScreens/WinScreen/ContinueButton", /Load scene Stroll2 completed!!!/, { tries: 30 });
    check(game.count(/local storage refused/) === 1, `the refusal is reported once:\n${game.lines.join("\n")}`);
    check(!game.errors.length, `page errors: ${game.errors.join("; ")}`);
  },

  async loading(session) {
    const game = await session.newPage();
    let refused = 0;
    await game.page.route("**/game.data", (route) =>
      refused++ ? route.continue() : route.fulfill({ status: 503, body: "busy" }));
    // A link slow enough (8 Mbit/s) for the files to arrive in many pieces.
    const cdp = await game.context.newCDPSession(game.page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
      { offline: false, latency: 20, downloadThroughput: 1e6, uploadThroughput: 1e6 });
    await game.goto();
    await game.page.waitForSelector("#retry", { state: "visible", timeout: 60000 });
    const text = await game.page.textContent("#message");
    check(/game\.data \(the server answered 503\)/.test(text), `the failure message: ${text}`);
    await game.page.tap("#retry");
    await waitForLevel(game);
    check(refused === 2, `game.data was asked for ${refused} times, not twice`);

    const loading = await game.page.evaluate(() => Module.tapewise.loading);
    const site = session.folders[0];
    const total = ["game.js", "game.wasm", "game.data"].reduce((sum, n) => sum + fs.statSync(path.join(site, n)).size, 0);
    check(loading.total === total, `the bar's total is ${loading.total}, the files are ${total} bytes`);
    const back = loading.shown.findIndex((v, i) => i > 0 && v <= loading.shown[i - 1]);
    check(back < 0, `the bar went back at step ${back}: ${loading.shown.join(" ")}`);
    check(loading.shown.length >= 10 && loading.shown[loading.shown.length - 1] === 1,
      `the bar showed ${loading.shown.length} values, the last ${loading.shown[loading.shown.length - 1]}`);
    check(!game.count(/ error /), `errors in the log:\n${game.lines.join("\n")}`);
  },

  async offline(session) {
    const asked = [];
    session.server.on("request", (request) => asked.push(request.url));
    const isGameLog = /^\d+ (log|warning|error) /;

    const first = await session.newPage();
    await first.goto("", { debug: false });
    const firstMs = await waitForLevel(first);
    const kept = await waitForOffline(first);
    check(kept.active && kept.caches.includes(`tapewise-${kept.build}`), `no offline copy: ${JSON.stringify(kept)}`);
    check(!first.count(isGameLog), `the game's log in the console without ?debug:\n${first.lines.join("\n")}`);
    await first.page.close();

    asked.length = 0;
    const second = await session.newPage(null, { context: first.context });
    await second.goto("", { debug: false });
    const secondMs = await waitForLevel(second);
    check(asked.every((url) => url === "/sw.js"), `the second visit asked the server for more than sw.js: ${asked.join(" ")}`);
    await second.page.close();

    session.stopServer();
    const third = await session.newPage(null, { context: first.context });
    await third.goto("?debug", { debug: false });
    const thirdMs = await waitForLevel(third);
    check(third.count(isGameLog) > 0, "no game log in the console with ?debug");
    check(!third.count(/ error /), `errors in the log:\n${third.lines.join("\n")}`);
    console.log(`first level frame: ${firstMs.toFixed(0)} ms first visit, ${secondMs.toFixed(0)} ms second, ` +
      `${thirdMs.toFixed(0)} ms with the server gone`);
  },

  async update(session) {
    const site = session.folders[0];
    const first = await session.newPage();
    await first.goto();
    await waitForLevel(first);
    const old = (await waitForOffline(first)).build;
    await first.page.close();

    // A later build of the page lands on the server.
    const shell = path.join(site, "shell-later.html");
    fs.writeFileSync(shell, fs.readFileSync(path.join(APP_WEB, "shell.html"), "utf8") + "<!-- a later build -->\n");
    execFileSync(process.execPath, [path.join(APP_WEB, "build-site.js"), site, shell, path.join(APP_WEB, "sw.js")]);

    const asked = [];
    session.server.on("request", (request) => asked.push(request.url));
    const hideOnDemand = () => {
      window.testHidden = false;
      Object.defineProperty(Document.prototype, "hidden", { configurable: true, get: () => window.testHidden });
    };
    // The visit that finds it plays the build it has, while the new one downloads beside it.
    const second = await session.newPage(hideOnDemand, { context: first.context });
    await second.goto();
    await waitForLevel(second);
    // Hidden, so play pauses: SwiftShader's frames in a busy loop hold back the browser's update
    // check for a minute or more, a real GPU does not.
    await second.page.evaluate(() => { window.testHidden = true; document.dispatchEvent(new Event("visibilitychange")); });
    const during = await second.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      for (let i = 0; i < 400 && !registration.waiting; ++i) await new Promise((r) => setTimeout(r, 50));
      return { build: Module.tapewise.build, waiting: !!registration.waiting, caches: await caches.keys() };
    });
    check(during.build === old && during.waiting && during.caches.length === 2,
      `while the new build downloads: ${JSON.stringify(during)} (old build ${old}); asked ${asked.join(" ")}`);
    await second.page.close();

    // The next launch: the new build, and its cache alone.
    const third = await session.newPage(null, { context: first.context });
    await third.goto();
    await waitForLevel(third);
    const after = await third.page.evaluate(async () => ({ build: Module.tapewise.build, caches: await caches.keys() }));
    check(after.build !== old && after.caches.length === 1 && after.caches[0] === `tapewise-${after.build}`,
      `after the next launch: ${JSON.stringify(after)} (old build ${old})`);
    check(!third.count(/ error /), `errors in the log:\n${third.lines.join("\n")}`);
  },

  async speed(session) {
    // Slow 4G: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
    const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
    const GOALS = { first: 2500, offline: 600 };
    const first = await session.newPage();
    const cdp = await first.context.newCDPSession(first.page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
    let bytes = 0;
    cdp.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
    await first.goto("", { debug: false });
    const firstMs = await waitForLevel(first);
    // The part that is the network's: when the last of the three downloads was in.
    const downloadedMs = await first.page.evaluate(() => Math.max(...performance.getEntriesByType("resource")
      .filter((e) => /\/game\.(js|wasm|data)$/.test(e.name)).map((e) => e.responseEnd)));
    await waitForOffline(first);
    await first.page.close();

    session.stopServer();
    const second = await session.newPage(null, { context: first.context });
    await second.context.setOffline(true);
    await second.goto("", { debug: false });
    const offlineMs = await waitForLevel(second);
    console.log(`first level frame: ${firstMs.toFixed(0)} ms on slow 4G (goal ${GOALS.first}; downloads in at ` +
      `${downloadedMs.toFixed(0)} ms, ${bytes} bytes over the wire); ${offlineMs.toFixed(0)} ms offline (goal ${GOALS.offline})`);
    check(firstMs <= GOALS.first && offlineMs <= GOALS.offline, "a goal was missed");
  },
};

(async () => {
  const body = CASES[caseName];
  if (!body || !siteDir || !fixtureDir) {
    console.error(`usage: browser.test.js ${Object.keys(CASES).join("|")} SITE_DIR FIXTURE_DIR [SHOT_DIR]`);
    process.exit(2);
  }
  if (shotDir) fs.mkdirSync(shotDir, { recursive: true });
  const started = Date.now();
  // The update case changes what it serves: a copy of the site's files.
  let site = siteDir;
  if (caseName === "update") {
    site = fs.mkdtempSync(path.join(os.tmpdir(), "tapewise-site-"));
    for (const name of fs.readdirSync(siteDir))
      if (fs.statSync(path.join(siteDir, name)).isFile()) fs.copyFileSync(path.join(siteDir, name), path.join(site, name));
  }
  try {
    await withBrowser([site, fixtureDir], body);
  } finally {
    if (site !== siteDir) fs.rmSync(site, { recursive: true, force: true });
  }
  console.log(`${caseName}: passed in ${Date.now() - started} ms`);
})().catch((error) => {
  console.error(`${caseName}: FAILED: ${error.stack || error}`);
  process.exit(1);
});
