// The web build's start-up and frame costs in headless Chromium, as a phone
// (360 x 640 at twice the density, touch):
//   first frame   from navigation to the first frame on the screen, on a
//                 first visit (nothing cached) and on a second (cached)
//   Level 1       each frame's work (input, the engine's step, the draw
//                 calls) and the time between frames while Level 1 plays
//                 from its start to its level-complete panel
// Goals: the first frame within 1 s, no frame over 16 ms in Level 1.
//
//   node bench/web/bench.mjs [--runs N]        (build first: scripts/web_build.sh)
//
// Prints a table and one RESULT line of JSON.

import { openGame, phone, playToLevelComplete, reachGamePlay, startBrowser, waitFor } from "../../tests/web/browser.mjs";

const args = process.argv.slice(2);
const runs = args[0] === "--runs" ? Number(args[1]) : 5;
if (!Number.isInteger(runs) || runs < 1) {
    console.error("usage: bench.mjs [--runs N]");
    process.exit(2);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => {
    const sorted = [...xs].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};
const ms = (x) => `${x.toFixed(1).padStart(7)} ms`;

async function firstFrames(session) {
    const cold = [], warm = [];
    for (let i = 0; i < runs; ++i) {
        const context = await session.browser.newContext(phone);
        const { page } = await openGame(context, session.url);
        cold.push(await page.evaluate(() => window.portlumen.firstFrameMs));
        await page.reload();
        await page.waitForFunction(() => window.portlumen && window.portlumen.firstFrameMs, null, { timeout: 60000 });
        warm.push(await page.evaluate(() => window.portlumen.firstFrameMs));
        await context.close();
    }
    return { cold, warm };
}

// Frames from Level 1's first frame to its level-complete panel.
async function levelOne(session) {
    const context = await session.browser.newContext(phone);
    const { page } = await openGame(context, session.url);
    await reachGamePlay(page);
    await waitFor(page, "Level 1", (s) => s.level.index === 0 && s.level.name);
    await page.evaluate(() => {
        window.portlumen.frameTimes.length = 0;
        const gaps = (window.benchGaps = []);
        let last = performance.now();
        const each = (now) => {
            gaps.push(now - last);
            last = now;
            window.benchFrame = requestAnimationFrame(each);
        };
        window.benchFrame = requestAnimationFrame(each);
    });
    await playToLevelComplete(page);
    const result = await page.evaluate(() => {
        cancelAnimationFrame(window.benchFrame);
        return { work: window.portlumen.frameTimes.slice(), gaps: window.benchGaps.slice(1) };
    });
    await context.close();
    return result;
}

const session = await startBrowser();
try {
    const { cold, warm } = await firstFrames(session);
    const { work, gaps } = await levelOne(session);
    const over = work.filter((t) => t > 16).length;
    console.log(`first frame, first visit     median ${ms(median(cold))}   worst ${ms(Math.max(...cold))}   (${runs} runs)`);
    console.log(`first frame, second visit    median ${ms(median(warm))}   worst ${ms(Math.max(...warm))}`);
    console.log(`Level 1 frame work           median ${ms(median(work))}   p99 ${ms(percentile(work, 99))}   worst ${ms(Math.max(...work))}   over 16 ms: ${over} of ${work.length}`);
    console.log(`Level 1 time between frames  median ${ms(median(gaps))}   p99 ${ms(percentile(gaps, 99))}   worst ${ms(Math.max(...gaps))}`);
    const round = (x) => Math.round(x * 10) / 10;
    console.log("RESULT " + JSON.stringify({
        firstFrameColdMs: round(median(cold)),
        firstFrameWarmMs: round(median(warm)),
        level1Frames: work.length,
        level1WorkMedianMs: round(median(work)),
        level1WorkMaxMs: round(Math.max(...work)),
        level1FramesOver16ms: over,
        level1GapP99Ms: round(percentile(gaps, 99)),
    }));
} finally {
    await session.close();
}
