// What the browser test and the benchmark share: Debian's Chromium through
// playwright-core, the site served on loopback, a phone's browser context,
// and reading the state the page publishes (window.portlumen.state, see
// apps/web/page_state.h) instead of guessing from pixels.

import { accessSync, constants, existsSync } from "node:fs";
import { delimiter, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { startServer } from "../../apps/web/tools/serve.mjs";

const repo = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const siteDir = process.env.PL_WEB_SITE || join(repo, "build", "web", "site");

function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const dir of (process.env.PATH || "").split(delimiter))
        for (const name of ["chromium", "chromium-browser"]) {
            const p = join(dir, name);
            try {
                accessSync(p, constants.X_OK);
                return p;
            } catch {}
        }
    throw new Error("No Chromium on PATH (scripts/setup.sh --web installs it; CHROMIUM=path names another)");
}

// The browser and the site's address; close() stops both.
export async function startBrowser() {
    if (!existsSync(join(siteDir, "index.html")))
        throw new Error(`${siteDir}/index.html is missing: build the web site first (scripts/web_build.sh)`);
    const server = await startServer({ dir: siteDir, port: 0 });
    const root = typeof process.getuid === "function" && process.getuid() === 0;
    const browser = await chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: [
            "--disable-gpu",
            "--disable-background-networking",
            "--no-first-run",
            "--disable-component-update",
            "--disable-sync",
            "--autoplay-policy=user-gesture-required",
            ...(root ? ["--no-sandbox"] : []),
        ],
    });
    return {
        browser,
        url: `http://127.0.0.1:${server.address().port}/`,
        async close() {
            await browser.close();
            await new Promise((resolve) => server.close(resolve));
        },
    };
}

// A phone in portrait: 360 x 640 CSS pixels at twice the density, with touch.
export const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Opens the game and waits for its first frame. Errors on the page fail the
// test through `problems`.
export async function openGame(context, url) {
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    page.on("console", (m) => {
        if (process.env.PL_WEB_CONSOLE) console.log(`  page: ${m.text()}`);
    });
    await page.goto(url);
    await page.waitForFunction(() => window.portlumen && (window.portlumen.firstFrameMs || window.portlumen.failed),
        null, { timeout: 60000 });
    const failed = await page.evaluate(() => window.portlumen.failed);
    if (failed) throw new Error(`the game did not start: ${failed}`);
    return { page, problems };
}

export const stateOf = (page) => page.evaluate(() => window.portlumen.state);

// Polls the state until `test(state)` gives something truthy, which it returns.
export async function waitFor(page, what, test, timeoutMs = 60000) {
    const until = Date.now() + timeoutMs;
    let state = null;
    for (;;) {
        state = await stateOf(page);
        const found = state && test(state);
        if (found) return found;
        if (Date.now() > until)
            throw new Error(`timed out waiting for ${what}; the page's state: ${JSON.stringify(state)}`);
        await page.waitForTimeout(100);
    }
}

// A finger's tap in the middle of a button from the state.
export async function tap(page, button) {
    await page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
}

const sameRect = (a, b) =>
    a && b && ["x", "y", "width", "height"].every((k) => Math.abs(a[k] - b[k]) < 0.5);

// Waits for a button that `match` picks while the UI takes input and until
// it stands still (panels grow in: a tap on a moving button may end outside
// it, which is no click), and taps it.
export async function tapButton(page, what, match, timeoutMs) {
    let last = null;
    const button = await waitFor(page, what, (s) => {
        const b = s.uiInput ? s.buttons.find(match) : null;
        const settled = sameRect(b, last) ? b : null;
        last = b;
        return settled;
    }, timeoutMs);
    await tap(page, button);
    return button;
}

export const byPath = (suffix) => (b) => b.path.endsWith(suffix);
export const inPanel = (panel) => (b) => b.panel === panel;

export const reachGamePlay = (page) => waitFor(page, "the gameplay scene", (s) => s.scene === "GamePlay" && s);

// Level 1's options that end the level without a mini-game, in order of preference.
const plainOptions = ["Share your bread", "Ask Ana"];

// Plays the current level until its level-complete panel opens: picks an
// option that ends the level when a choice is offered.
export async function playToLevelComplete(page) {
    const deadline = Date.now() + 120000;
    for (;;) {
        const s = await stateOf(page);
        if (s.panels.includes("LevelCompletePanel")) return s;
        const options = s.uiInput ? s.buttons.filter(inPanel("ChoicePanel")) : [];
        if (options.length > 0) {
            const pick = plainOptions.map((label) => options.find((b) => b.label === label)).find(Boolean) || options[0];
            await tap(page, pick);
            await page.waitForTimeout(500);  // the press effect and the panel closing
        } else {
            if (Date.now() > deadline) throw new Error(`the level did not end; the page's state: ${JSON.stringify(s)}`);
            await page.waitForTimeout(200);
        }
    }
}
