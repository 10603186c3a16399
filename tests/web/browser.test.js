// The web build in headless Chromium, as a phone (390x844 CSS pixels, pixel ratio 2, touch).
//   node browser.test.js CASE SITE_DIR FIXTURE_DIR [SHOT_DIR]
// Cases:
//   level     the first level draws: first-frame time, a real picture with the characters' colours
//             where they stand, and the same after the WebGL context is lost and restored; the
//             canvas follows a resize; the page's manifest; a browser without WebGL2 gets a message
//   tap       a tap on an enemy's zone (found through the page's test hook) starts a wrap; a mouse
//             click on another zone starts the next
//   progress  a fixture level won, continue tapped, the page reloaded: the next level opens; the
//             page hidden pauses play and saves
//   storage   local storage that throws on every write: reported once, play goes on in memory
"use strict";
const fs = require("fs");
const path = require("path");
const { withBrowser, check } = require("./harness.js");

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

// A real picture of the first level: many colours, the blue player and a red enemy where they stand.
async function checkPicture(game, label) {
  const where = async () => [await game.screenPoint("Player"), await game.screenPoint("EnemyArea1/Enemy1")];
  const near = (a, b) => a && b && Math.abs(a.x - b.x) <= 3 && Math.abs(a.y - b.y) <= 3;
  // The camera may change between asking where things show and the picture (the level's opening
  // shot cutting back to the player, say): take it again until the hook gives the same points
  // before and after it.
  let player, enemy, png;
  for (let tries = 0; ; ++tries) {
    [player, enemy] = await where();
    check(player && enemy, `${label}: the test hook finds no player or enemy on screen`);
    png = await game.page.screenshot();
    const [playerAfter, enemyAfter] = await where();
    if ((near(player, playerAfter) && near(enemy, enemyAfter)) || tries === 5) break;
  }
  if (shotDir) fs.writeFileSync(path.join(shotDir, `${label}.png`), png);
  const seen = await inspect(game, png, [player, enemy], 12);
  check(seen.width === 780 && seen.height === 1688, `${label}: screenshot is ${seen.width}x${seen.height}, not 780x1688`);
  check(seen.colours >= 12, `${label}: only ${seen.colours} colours on the screen: not a real picture`);
  check(seen.samples[0].some(blue), `${label}: no player blue around ${JSON.stringify(player)}`);
  check(seen.samples[1].some(red), `${label}: no enemy red around ${JSON.stringify(enemy)}`);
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
    await checkPicture(game, "level");

    // The lost context is waited out and every GL object comes back.
    await game.page.evaluate(() => {
      window.loseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await game.waitForLog(/warning web: WebGL context lost/, 10000);
    await game.page.evaluate(() => window.loseContext.restoreContext());
    await game.waitForLog(/log web: WebGL context restored, every GL object rebuilt/, 10000);
    const frames = await game.frames();
    await game.page.waitForFunction((f) => Module.tapewise.frames() > f + 2, frames, { timeout: 20000 });
    await checkPicture(game, "level-restored");
    check(!game.count(/ error /), `errors in the log:\n${game.lines.join("\n")}`);

    // A smaller window: the drawing buffer follows at the same pixel ratio.
    await game.page.setViewportSize({ width: 360, height: 740 });
    await game.page.waitForFunction(() => Module.canvas.width === 720 && Module.canvas.height === 1480, null,
      { timeout: 10000 });

    const manifest = await game.page.evaluate(async () => {
      const response = await fetch(document.querySelector("link[rel=manifest]").href);
      const json = await response.json();
      const icon = await fetch(new URL(json.icons[0].src, response.url));
      return { ...json, iconOk: icon.ok };
    });
    check(manifest.name === "Tapewise" && manifest.display === "standalone" && manifest.orientation === "portrait" &&
      manifest.iconOk, `manifest: ${JSON.stringify(manifest)}`);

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
    const game = await session.newPage();
    await game.goto("?content=brawl&events");
    await game.waitForLog(/Load scene Brawl completed!!!/, 60000);
    await game.waitForLog(/SetContainer EnemyArea1/, 30000);
    await game.tapUntil("EnemyArea1/Enemy1/hips/spine/HandsZone", /event PlayerStartWrap/);
    check(game.count(/event PlayerStartWrap/) === 1, "one tap, one wrap");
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
    const saved = await game.page.evaluate(() => localStorage.getItem("tapewise.prefs"));
    check(saved && saved.startsWith("tapewise-prefs 1\n") && saved.includes("\ni NextSceneName 1\n"),
      `the page hid without writing the whole store (the next level, index 1): ${saved}`);
    await game.page.evaluate(() => { window.testHidden = false; document.dispatchEvent(new Event("visibilitychange")); });
    await game.waitForLog(/log web: page shown, play goes on/, 5000);
    await game.page.waitForFunction((f) => Module.tapewise.frames() > f, hiddenAt, { timeout: 10000 });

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
    // The level still plays, and its win is remembered in memory (the next level is chosen).
    await game.waitForLog(/event GameCompletedEvent/, 60000);
    await game.waitForLog(/\[SAVE SCENE\]: Stroll2/, 5000);
    await game.tapUntil("GameScreens/WinScreen/ContinueButton", /Load scene Stroll2 completed!!!/, { tries: 30 });
    check(game.count(/local storage refused/) === 1, `the refusal is reported once:\n${game.lines.join("\n")}`);
    check(!game.errors.length, `page errors: ${game.errors.join("; ")}`);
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
  await withBrowser([siteDir, fixtureDir], body);
  console.log(`${caseName}: passed in ${Date.now() - started} ms`);
})().catch((error) => {
  console.error(`${caseName}: FAILED: ${error.stack || error}`);
  process.exit(1);
});
