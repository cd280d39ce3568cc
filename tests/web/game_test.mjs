// The web build in Chromium, played as a phone with touch: Level 1 played
// through to the level-complete panel, kept across a reload with the sound
// switches; a hidden page paused and resumed; and the game going on in
// memory, with one warning on the page, when the browser refuses or has no
// room for its storage.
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

test("a phone plays Level 1 to its end; after a reload Level 2 comes next and the switches are kept", async () => {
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
        const switches = await flipSoundSwitches(page);
        assert.equal((await stateOf(page)).audio, "running", "the first tap starts the sound");

        const ended = await playToLevelComplete(page);
        assert.equal(ended.level.index, 0);
        await tapButton(page, "the level-complete panel's button", inPanel("LevelCompletePanel"));
        await waitFor(page, "Level 2", (s) => s.level.index === 1 && !s.panels.includes("LevelCompletePanel"));
        const left = await stateOf(page);

        await page.reload();
        await page.waitForFunction(() => window.portlumen && window.portlumen.firstFrameMs, null, { timeout: 60000 });
        const downloads = await page.evaluate(() => window.portlumen.downloads);
        assert.ok(downloads.wasm.cached && downloads.content.cached, `the second visit downloads nothing: ${JSON.stringify(downloads)}`);
        const back = await reachGamePlay(page);
        const loaded = await waitFor(page, "a level", (s) => s.level.name && s);
        assert.equal(back.level.index, 1, "Level 2 comes next");
        assert.equal(loaded.level.name, left.level.name);
        assert.deepEqual(back.switches, switches);
        assert.equal(back.storage.kept, "localStorage");
        assert.equal(await page.locator("#notice").isVisible(), false);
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
        // Open and close the settings: the first tap starts the sound.
        await tapButton(page, "the settings button", byPath("SettingButton"));
        await tapButton(page, "the close button", byPath("CloseButton"));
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
                // Still plays: a switch flips and reads back from the store in memory.
                const switches = await flipSoundSwitches(page);
                assert.equal(switches.Music, 1);
                assert.equal(await page.locator("[role=alert]:visible").count(), 1, "still one warning");
                assert.deepEqual(problems, []);
            } finally {
                await context.close();
            }
        });
});
