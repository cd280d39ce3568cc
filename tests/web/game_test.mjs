// The web build in Chromium, played as a phone with touch: Level 1 played
// through to the level-complete panel, kept across a reload with the sound
// switches; a canvas kept within the drawing buffer's limit on a huge page;
// a hidden page paused and resumed; and the game going on in
// memory, with one warning on the page, when the browser refuses or has no
// room for its storage; a damaged store set aside, with a notice.
//
//   node --test tests/web/game_test.mjs     (scripts/web_test.sh builds first)

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import {
    byPath, inPanel, openGame, phone, playToLevelComplete, reachGamePlay, startBrowser, stateOf, tapButton, waitFor,
} from "./browser.mjs";

let session;
before(async () => {
    session = await startBrowser();
});
after(async () => {
    await session?.close();
});


// Opens the settings, flips the sound and music switches and closes them;
// returns the stored values.
async function flipSoundSwitches(page) {
    await tapButton(page, "the settings button", byPath("SettingButton"));
    await tapButton(page, "the music switch", byPath("MusicRow/Switch"));
    await waitFor(page, "music off", (s) => s.switches.Music === 1);
    await tapButton(page, "the sound switch", byPath("SoundRow/Switch"));
    await waitFor(page, "sound off", (s) => s.switches.SFX === 1);
    await tapButton(page, "the close button", byPath("CloseButton"));
    return (await stateOf(page)).switches;
}

// The settings button, if this build's gameplay scene has one: it shows with
// the first level.
async function settingsButton(page) {
    await waitFor(page, "a level", (s) => s.level.name);
    try {
        return await waitFor(page, "the settings button", (s) => s.buttons.find(byPath("SettingButton")), 3000);
    } catch {
        return null;
    }
}

test("a phone plays Level 1 to its end; after a reload Level 2 comes next and the switches are kept", async (t) => {
    const context = await session.browser.newContext(phone);
    try {
        const { page, problems } = await openGame(context, session.url);

        // The canvas fills the screen at the device pixel ratio.
        const canvas = await page.evaluate(() => {
            const c = document.getElementById("game");
            return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
        });
        assert.deepEqual(canvas, { width: 720, height: 1280, cssWidth: 360, cssHeight: 640 });
        assert.equal((await stateOf(page)).audio, "locked", "sound waits for the first tap");

        await reachGamePlay(page);
        const settings = await settingsButton(page);
        let switches = null;
        if (settings) switches = await flipSoundSwitches(page);
        else t.diagnostic("this build's gameplay scene has no settings button: the switches are not checked");

        const ended = await playToLevelComplete(page);
        assert.equal(ended.level.index, 0);
        assert.equal(ended.audio, "running", "the first tap started the sound");
        await tapButton(page, "the level-complete panel's button", inPanel("LevelCompletePanel"));
        await waitFor(page, "Level 2", (s) => s.level.index === 1 && !s.panels.includes("LevelCompletePanel"));
        const left = await waitFor(page, "Level 2 loaded", (s) => s.level.name && s);

        await page.reload();
        await page.waitForFunction(() => window.portlumen && window.portlumen.firstFrameMs, null, { timeout: 60000 });
        const downloads = await page.evaluate(() => window.portlumen.downloads);
        assert.ok(downloads.wasm.cached && downloads.content.cached, `the second visit downloads nothing: ${JSON.stringify(downloads)}`);
        await reachGamePlay(page);
        const back = await waitFor(page, "a level", (s) => s.level.name && s);
        assert.equal(back.level.index, 1, "Level 2 comes next");
        assert.equal(back.level.name, left.level.name);
        if (switches) assert.deepEqual(back.switches, switches);
        assert.equal(back.storage.kept, "localStorage");
        assert.equal(await page.locator("#notice").isVisible(), false);
        assert.deepEqual(problems, []);
    } finally {
        await context.close();
    }
});

test("the canvas follows rotation at the device pixel ratio, a portrait strip on a landscape screen", async () => {
    const context = await session.browser.newContext(phone);
    try {
        const { page, problems } = await openGame(context, session.url);
        const backing = () => page.evaluate(() => {
            const c = document.getElementById("game");
            return [c.width, c.height];
        });
        // The backing store follows at the next frame.
        const settle = async (size) => page.waitForFunction((size) => {
            const c = document.getElementById("game");
            return c.width === size[0] && c.height === size[1];
        }, size, { timeout: 10000 }).then(backing, backing);
        await page.setViewportSize({ width: 640, height: 360 });
        assert.deepEqual(await settle([540, 720]), [540, 720], "3:4 of the height, twice the CSS pixels");
        await page.setViewportSize({ width: 360, height: 640 });
        assert.deepEqual(await settle([720, 1280]), [720, 1280]);
        assert.deepEqual(problems, []);
    } finally {
        await context.close();
    }
});

test("a page too large for the drawing buffer gets a backing store scaled down whole, at most 8192 a side", async () => {
    // 1500 x 3000 CSS pixels at 4 a pixel would be 6000 x 12000.
    const context = await session.browser.newContext({ ...phone, viewport: { width: 1500, height: 3000 }, deviceScaleFactor: 4 });
    try {
        const { page, problems } = await openGame(context, session.url);
        const [width, height] = await page.evaluate(() => {
            const c = document.getElementById("game");
            return [c.width, c.height];
        });
        assert.ok(height <= 8192 && width <= 8192, `${width} x ${height}`);
        assert.equal(width * 2, height, "the page's shape kept");
        assert.deepEqual(problems, []);
    } finally {
        await context.close();
    }
});

test("a hidden page stands still and is quiet; shown again, the game goes on where it was", async () => {
    const context = await session.browser.newContext(phone);
    try {
        const { page, problems } = await openGame(context, session.url);
        await reachGamePlay(page);
        // The first tap (on the scene, away from every button) starts the sound.
        await waitFor(page, "a level", (s) => s.level.name);
        await page.touchscreen.tap(180, 320);
        await waitFor(page, "sound", (s) => s.audio === "running");

        const show = (hidden) => page.evaluate((hidden) => {
            Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
            Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
            document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
        await show(true);
        const hidden = await stateOf(page);
        assert.equal(hidden.paused, true);
        assert.equal(hidden.audio, "muted");
        await page.waitForTimeout(3000);
        const still = await stateOf(page);
        assert.equal(still.frame, hidden.frame, "no frame runs while hidden");

        await show(false);
        const back = await waitFor(page, "frames again", (s) => s.frame > hidden.frame + 5 && s);
        assert.equal(back.paused, false);
        assert.equal(back.audio, "running");
        assert.ok(back.time - hidden.time < 1.5, `the 3 s hidden are left out (${hidden.time} s, then ${back.time} s)`);
        assert.equal(back.level.name, hidden.level.name);
        assert.deepEqual(problems, []);
    } finally {
        await context.close();
    }
});

test("a damaged store in localStorage is set aside with a notice, and a second one keeps the first copy", async () => {
    const damaged = ["{\"PlayerPrebs_currentLevel\": 3, not json", "{\"format\": \"portlumen-preferences\", \"values\": ["];
    const context = await session.browser.newContext(phone);
    try {
        // A damaged store before each of the first two visits.
        await context.addInitScript((damaged) => {
            const visit = Number(sessionStorage.getItem("visits") || 0);
            sessionStorage.setItem("visits", String(visit + 1));
            if (visit < damaged.length) localStorage.setItem("portlumen/preferences", damaged[visit]);
        }, damaged);
        const { page, problems } = await openGame(context, session.url);
        const s = await waitFor(page, "a level", (s) => s.level.name && s);
        assert.equal(s.level.index, 0);
        assert.equal(s.storage.kept, "localStorage");
        const notice = page.locator("#notice");
        assert.ok(await notice.isVisible(), "the player is told");
        assert.match(await notice.textContent(), /could not be read: they are kept aside \(localStorage key 'portlumen\/preferences.unreadable'\)/);
        assert.equal(await page.evaluate(() => localStorage.getItem("portlumen/preferences.unreadable")), damaged[0]);

        await page.reload();
        await page.waitForFunction(() => window.portlumen && window.portlumen.firstFrameMs, null, { timeout: 60000 });
        await waitFor(page, "a level", (s) => s.level.name);
        assert.match(await page.locator("#notice").textContent(), /portlumen\/preferences.unreadable-2/);
        const kept = await page.evaluate(() => [localStorage.getItem("portlumen/preferences.unreadable"),
                                                localStorage.getItem("portlumen/preferences.unreadable-2")]);
        assert.deepEqual(kept, damaged, "each damaged store is kept, the first not overwritten");
        assert.deepEqual(problems, []);
    } finally {
        await context.close();
    }
});

describe("storage the browser will not give", () => {
    const cases = [
        { name: "refused", error: "SecurityError", message: "does not let the game save" },
        { name: "full", error: "QuotaExceededError", message: "storage for this page is full" },
    ];
    for (const c of cases)
        test(`storage ${c.name}: the game plays on in memory with one warning`, async () => {
            const context = await session.browser.newContext(phone);
            try {
                await context.addInitScript((c) => {
                    const fail = () => { throw new DOMException("storage " + c.name, c.error); };
                    if (c.name === "refused") {
                        Object.defineProperty(window, "localStorage", { get: fail });
                    } else {
                        Storage.prototype.setItem = fail;
                    }
                }, c);
                const { page, problems } = await openGame(context, session.url);
                const notice = page.locator("#notice");
                assert.ok(await notice.isVisible(), "the warning shows");
                assert.match(await notice.textContent(), new RegExp(c.message));
                assert.equal(await page.locator("[role=alert]:visible").count(), 1, "one warning");

                const s = await reachGamePlay(page);
                assert.equal(s.storage.kept, "memory");
                // Still plays: the story reaches its first choice, which a tap answers.
                const option = await tapButton(page, "Level 1's first choice", inPanel("ChoicePanel"));
                await waitFor(page, "the choice taken", (s) => !s.buttons.some((b) => b.path === option.path));
                assert.equal(await page.locator("[role=alert]:visible").count(), 1, "still one warning");
                assert.deepEqual(problems, []);
            } finally {
                await context.close();
            }
        });
});
