// A desktop browser's mouse plays as a phone's finger does, as it does in the
// window: the same drag over the gameplay scene, once with a mouse (a
// desktop browser without touch) and once with a finger (a phone), must give
// the game the same touch count while held and the same gesture events (the
// gesture detector's presses, releases, clicks and drag steps, each drag
// step with one touch on the screen, which is what pans the drag camera).
//
//   node --test tests/web/mouse_test.mjs     (scripts/web_test.sh builds first)

import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { openGame, phone, reachGamePlay, startBrowser, stateOf, waitFor } from "./browser.mjs";

let session;
before(async () => {
    session = await startBrowser();
});
after(async () => {
    await session?.close();
});

// The same screen as the phone's, with a mouse and no touch.
const desktop = { viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor };

const from = { x: 180, y: 400 };  // CSS pixels: the middle of the scene, away from every button
const moves = 6;
const step = 12;  // CSS pixels a move: the first one is past the drag threshold

// Waits until the game has run at least one whole frame after the last one seen.
async function nextFrame(page) {
    const seen = (await stateOf(page)).frame;
    await waitFor(page, "a frame", (s) => s.frame > seen + 1);
}

// A finger's touch events through the browser's own input pipeline.
async function touchPointer(page) {
    const cdp = await page.context().newCDPSession(page);
    const send = (type, at) => cdp.send("Input.dispatchTouchEvent",
        { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
    return {
        down: (at) => send("touchStart", at),
        move: (at) => send("touchMove", at),
        up: () => send("touchEnd", null),
    };
}

function mousePointer(page) {
    return {
        down: async (at) => {
            await page.mouse.move(at.x, at.y);
            await page.mouse.down();
        },
        move: (at) => page.mouse.move(at.x, at.y),
        up: () => page.mouse.up(),
    };
}

// Drags across the scene once the level plays with no panel open; returns
// the touches seen while held and the gesture events the drag raised.
async function drag(context, pointerOf) {
    const { page, problems } = await openGame(context, session.url);
    try {
        await reachGamePlay(page);
        await waitFor(page, "the level with no panel open", (s) => s.level.name && s.panels.length === 0 && s.uiInput);
        await nextFrame(page);
        const before = (await stateOf(page)).input.gestures;
        const pointer = await pointerOf(page);
        const held = [];
        await pointer.down(from);
        await nextFrame(page);
        held.push((await stateOf(page)).input.touchCount);
        for (let i = 1; i <= moves; i++) {
            await pointer.move({ x: from.x + i * step, y: from.y });
            await nextFrame(page);  // each move in a frame of its own: one drag step each
            held.push((await stateOf(page)).input.touchCount);
        }
        await pointer.up();
        await nextFrame(page);
        await nextFrame(page);
        const end = await stateOf(page);
        const raised = {};
        for (const k of Object.keys(before)) raised[k] = end.input.gestures[k] - before[k];
        assert.deepEqual(problems, []);
        return { held, raised, touchesAfter: end.input.touchCount };
    } finally {
        await page.close();
    }
}

test("a mouse drag reaches the game as a finger's drag does: the same touch count and drag events", async () => {
    const phoneContext = await session.browser.newContext(phone);
    const desktopContext = await session.browser.newContext(desktop);
    try {
        const finger = await drag(phoneContext, touchPointer);
        const mouse = await drag(desktopContext, mousePointer);

        assert.deepEqual(finger.held, new Array(moves + 1).fill(1), "one touch while the finger is down");
        assert.equal(finger.raised.down, 1);
        assert.equal(finger.raised.up, 1);
        assert.equal(finger.raised.drag, moves, "a drag step for each move");
        assert.equal(finger.raised.dragOneTouch, finger.raised.drag, "each with one touch: the camera pans");

        assert.deepEqual(mouse.held, finger.held, "the mouse's left button is a touch, as in the window");
        assert.deepEqual(mouse.raised, finger.raised, "the same gesture events");
        assert.equal(mouse.touchesAfter, 0);
        assert.equal(finger.touchesAfter, 0);
    } finally {
        await phoneContext.close();
        await desktopContext.close();
    }
});
