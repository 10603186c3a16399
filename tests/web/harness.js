// The browser tests' harness: the build served on 127.0.0.1, Debian's Chromium driven by
// playwright-core in a phone-sized touch context, and the game's log lines as they reach the console.
"use strict";
const { execSync } = require("child_process");
const path = require("path");
const { serve } = require(path.join(__dirname, "..", "..", "app", "web", "serve.js"));

let playwright;
try {
  playwright = require("playwright-core");
} catch {
  console.error("playwright-core is missing in tests/web/node_modules: run tools/setup.sh (npm ci from the lock file)");
  process.exit(1);
}

// Chromium never reaches the network here, and draws WebGL2 on SwiftShader.
const CHROMIUM_ARGS = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-default-apps"];
const PHONE = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 };

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execSync("command -v chromium || command -v chromium-browser", { shell: "/bin/sh" }).toString().trim();
  } catch {
    console.error("no chromium on PATH and CHROMIUM unset: run tools/setup.sh");
    process.exit(1);
  }
}

// A page of the game with its console kept: lines[], waitForLog(pattern), the test hook.
class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.lines = [];
    this.errors = [];
    this._waiters = [];
    page.on("console", (message) => this._line(message.text()));
    page.on("pageerror", (error) => this.errors.push(error.message));
  }
  _line(text) {
    if (text.includes("GL Driver Message")) return;
    this.lines.push(text);
    if (process.env.TAPEWISE_WEB_VERBOSE) console.log(`  console: ${text}`);
    this._waiters = this._waiters.filter((w) => !(w.pattern.test(text) && (w.resolve(text), true)));
  }
  // Resolves with the first line matching pattern at or after line `from` (default: any line so far).
  waitForLog(pattern, timeoutMs = 30000, from = 0) {
    const seen = this.lines.slice(from).find((line) => pattern.test(line));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { pattern, resolve: (line) => { clearTimeout(timer); resolve(line); } };
      const timer = setTimeout(() => {
        this._waiters = this._waiters.filter((w) => w !== waiter);
        reject(new Error(`no log line matching ${pattern} within ${timeoutMs} ms; the log:\n${this.lines.join("\n")}`));
      }, timeoutMs);
      this._waiters.push(waiter);
    });
  }
  count(pattern) { return this.lines.filter((line) => pattern.test(line)).length; }
  // Opens the page with the query; the game's log reaches the console only with ?debug, which is
  // added unless debug is false.
  async goto(query = "", { debug = true } = {}) {
    const started = Date.now();
    const search = new URLSearchParams(query.replace(/^\?/, ""));
    if (debug) search.set("debug", "");
    const text = search.toString().replace(/=(?=&|$)/g, "");
    await this.page.goto(this.url + (text ? "?" + text : ""));
    return started;
  }
  // Where the named object shows, in CSS pixels; null when it is absent or off screen.
  screenPoint(name) {
    return this.page.evaluate((n) => window.Module && Module.tapewise && Module._tapewise_screen_point
      ? Module.tapewise.screenPoint(n) : null, name);
  }
  frames() { return this.page.evaluate(() => (window.Module && Module._tapewise_frame_count ? Module.tapewise.frames() : 0)); }
  tap(point) { return this.page.touchscreen.tap(point.x, point.y); }
  // Taps the object until the log shows `until`, every `everyMs`; the line that showed it.
  // With mouse: clicks instead (the mouse is touch 0 too).
  async tapUntil(name, until, { tries = 20, everyMs = 700, mouse = false } = {}) {
    for (let i = 0; i < tries; ++i) {
      const from = this.lines.length;
      const point = await this.screenPoint(name);
      if (point) await (mouse ? this.page.mouse.click(point.x, point.y) : this.tap(point));
      try {
        return await this.waitForLog(until, everyMs, from);
      } catch {}
    }
    throw new Error(`tapping ${name} ${tries} times never showed ${until}; the log:\n${this.lines.join("\n")}`);
  }
}

// Runs body(session) with a served build and a browser; closes both whatever happens.
async function withBrowser(folders, body) {
  const { server, url } = await serve(folders);
  const browser = await playwright.chromium.launch({ executablePath: chromiumPath(), args: CHROMIUM_ARGS });
  try {
    await body({
      url,
      folders,
      server,
      // A page in a fresh phone context (its own storage, caches and service workers), or in the
      // given one (a later visit); initScript runs before the page's scripts.
      async newPage(initScript, { context } = {}) {
        if (!context) context = await browser.newContext(PHONE);
        const page = await context.newPage();
        if (initScript) await page.addInitScript(initScript);
        const game = new GamePage(page, url);
        game.context = context;
        return game;
      },
      // The server goes away, as a phone's network does.
      stopServer() {
        server.close();
        server.closeAllConnections();
      },
    });
  } finally {
    await browser.close();
    server.close();
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

module.exports = { withBrowser, check, GamePage };
