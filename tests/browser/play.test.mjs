// The web build played in Debian's Chromium, headless, with software WebGL: a new player
// agrees to the privacy panel, opens stunt level 1 from the menus with real clicks, drives it
// to the finish with the arrow keys, and keeps the coins and the opened level across a page
// reload; a replay recorded by the desktop build plays back in the page to the same finish.
// run.sh builds the page, records the replay and runs this; PAGE_DIR names the served folder.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "playwright-core";

const pageDir = process.env.PAGE_DIR;
const shots = process.env.SHOT_DIR || "";
let server;
let browser;
let base;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const p = join(dir, "chromium");
    if (existsSync(p)) return p;
  }
  throw new Error("chromium is not on PATH (or set CHROMIUM)");
}

before(async () => {
  assert.ok(pageDir && existsSync(join(pageDir, "stuntdrive.html")), "PAGE_DIR holds the built page");
  // A static server on a port the system picks, on the loopback address only.
  server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", pageDir, "0"],
                 { stdio: ["ignore", "pipe", "ignore"] });
  let text = "";
  for await (const chunk of server.stdout) {
    text += chunk;
    const m = text.match(/port (\d+)/);
    if (m) { base = `http://127.0.0.1:${m[1]}/stuntdrive.html`; break; }
  }
  const args = ["--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--autoplay-policy=no-user-gesture-required"];
  browser = await chromium.launch({ executablePath: chromiumPath(), args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) { server.kill(); await once(server, "exit"); }
});

// The game's state through the page's test hook (platform/browser/TestHook.h).
const state = (page) => page.evaluate(() => JSON.parse(Module.ccall("sd_hook_state", "string", [], [])));
const rectOf = (page, path) =>
  page.evaluate((p) => JSON.parse(Module.ccall("sd_hook_find", "string", ["string"], [p])), path);

async function waitFor(page, what, check, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const found = await check();
    if (found) return found;
    if (Date.now() > end) {
      if (shots) await page.screenshot({ path: join(shots, "timeout.png") });
      throw new Error(`timed out waiting for ${what}; the game is at ${JSON.stringify(await state(page))}`);
    }
    await page.waitForTimeout(200);
  }
}

// A real click (pointer down and up through the page), or a tap of a finger on the touch
// screen, at the middle of an interface object.
async function click(page, path, timeoutMs = 30000, touch = false) {
  const r = await waitFor(page, path, () => rectOf(page, path), timeoutMs);
  const box = await page.locator("#canvas").boundingBox();
  const x = box.x + ((r.x + r.w / 2) / r.screenW) * box.width;
  const y = box.y + (1 - (r.y + r.h / 2) / r.screenH) * box.height;
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await page.waitForTimeout(300);
}

const keyNames = { up: "ArrowUp", down: "ArrowDown", left: "ArrowLeft", right: "ArrowRight", boost: "Shift" };

async function drive(page, until, timeoutMs) {
  const held = {};
  const end = Date.now() + timeoutMs;
  let presses = 0;
  while (!(await rectOf(page, until))) {
    if (await rectOf(page, "Canvas/LevelFailed")) throw new Error("the level failed");
    if (Date.now() > end) throw new Error(`no ${until} in time: ${JSON.stringify(await state(page))}`);
    const want = await page.evaluate(() => JSON.parse(Module.ccall("sd_hook_keys", "string", [], [])));
    for (const [k, key] of Object.entries(keyNames)) {
      const on = Boolean(want && want[k]);
      if (on === Boolean(held[k])) continue;
      if (on) await page.keyboard.down(key);
      else await page.keyboard.up(key);
      held[k] = on;
      presses++;
    }
    await page.waitForTimeout(30);
  }
  for (const [k, key] of Object.entries(keyNames)) if (held[k]) await page.keyboard.up(key);
  assert.ok(presses > 4, `the run was driven with keys (${presses} changes)`);
}

async function openPage(context, query) {
  const page = await context.newPage();
  const errors = [];
  const lines = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => lines.push(m.text()));
  const started = Date.now();
  await page.goto(`${base}${query}`);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 60000 });
  return { page, errors, lines, firstFrameMs: Date.now() - started };
}

test("a new player agrees, drives stunt level 1 to the finish, and keeps it after a reload", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const { page, errors, firstFrameMs } = await openPage(context, "?fresh");
  console.log(`first frame ${firstFrameMs} ms after the page was asked for`);
  await waitFor(page, "the main menu", async () => (await state(page))?.scene === "TK_MainMenu", 60000);
  if (shots) await page.screenshot({ path: join(shots, "consent.png") });

  // The privacy panel: Continue works only once the box is ticked.
  await click(page, "Canvas/PrivacyPolicy/Card/Continue");
  assert.ok(await rectOf(page, "Canvas/PrivacyPolicy"), "the panel stays until the player agrees");
  await click(page, "Canvas/PrivacyPolicy/Card/Accept");
  await click(page, "Canvas/PrivacyPolicy/Card/Continue");
  await waitFor(page, "the panel to close", async () => !(await rectOf(page, "Canvas/PrivacyPolicy")), 10000);

  await click(page, "Canvas/Game/Play");
  await click(page, "Canvas/GarageScreen/Play", 60000);
  // The mode and the level with a finger, as on a phone.
  await click(page, "Canvas/ModeSelection/Modes/Stunt", 60000, true);
  await click(page, "Canvas/LevelPanel/Levels/1", 30000, true);
  await waitFor(page, "stunt level 1", async () => (await state(page))?.scene === "TK_Gameplay", 60000);
  const start = await state(page);

  // Driven with real key events: what a person would hold is asked of the game's model of one
  // (sd_hook_keys) a few times a second, and the differences are pressed and let go.
  await page.waitForTimeout(2000);
  if (shots) await page.screenshot({ path: join(shots, "driving.png") });
  await drive(page, "Canvas/LevelComplete", 300000);
  // The panel pays when it starts, a frame or so after it shows.
  await waitFor(page, "the reward", async () => (await state(page))?.prefs.coins > (start.prefs.coins ?? 0), 10000)
    .catch(() => {});
  if (shots) await page.screenshot({ path: join(shots, "complete.png") });
  const done = await state(page);
  assert.ok(done.prefs.coins > (start.prefs.coins ?? 0), `the run paid coins: ${JSON.stringify(done.prefs)}`);
  assert.equal(done.prefs.stuntLevels, 1, "stunt level 2 is open");

  // Saved in the page's IndexedDB: a reload (no --fresh) starts with the same progress.
  await page.waitForFunction(() => Module.sdSync.idle() && Module.sdSync.done > 0, null, { timeout: 30000 });
  const reloaded = await openPage(context, "");
  await page.close();
  await waitFor(reloaded.page, "the main menu again", async () => (await state(reloaded.page))?.scene === "TK_MainMenu", 60000);
  const after = await state(reloaded.page);
  assert.equal(after.prefs.coins, done.prefs.coins, "the coins earned are kept");
  assert.equal(after.prefs.stuntLevels, done.prefs.stuntLevels, "the opened level is kept");
  assert.ok(!(await rectOf(reloaded.page, "Canvas/PrivacyPolicy")), "the consent is kept too");
  assert.deepEqual([...errors, ...reloaded.errors], [], "no page errors");
  await context.close();
});

test("a replay recorded by the desktop build plays back in the page to the same finish", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, errors, lines } = await openPage(context, "?replay=stunt1.sdr");
  // The playback checks the end itself: the scene, the car's place and the saved game as the
  // recording left it (the coins paid, the level's time, the level opened).
  // The game prints its verdict on the console; a refused file ends the game with its reason.
  const verdict = await waitFor(page, "the end of the replay", async () =>
    lines.find((l) => /^replay(ed| stopped| of)/.test(l)) ||
    ((await state(page)) === null && `the game ended without a verdict: ${lines.join(" | ")}`), 400000);
  assert.match(verdict, /^replayed \d+ frames of TK_Gameplay: it ended where the recording did$/);
  const s = await state(page);
  assert.equal(s.prefs.stuntLevels, 1);
  assert.ok(s.prefs.coins > 0 && s.prefs.StuntBestTime1 > 0, JSON.stringify(s.prefs));
  assert.deepEqual(errors, [], "no page errors");
  await context.close();
});
