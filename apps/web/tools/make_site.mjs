// Makes the web site from the web build: the page (index.html with its style
// and loader inside and the manifest filled in), the program's wasm and JS
// and the content pack, each file named after a hash of its bytes so that
// browsers may keep it for good, each with a Brotli copy beside it (.br) for
// servers that send it. Prints every file's size, raw and Brotli-compressed.
//
//   node apps/web/tools/make_site.mjs --program DIR --content DIR --out DIR
//
// DIR of --program holds portlumen.js and portlumen.wasm.

import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = join(here, "..", "page");

function options(argv) {
    const o = {};
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i].replace(/^--/, "");
        if (!["program", "content", "out"].includes(key) || argv[i + 1] === undefined) {
            console.error("usage: make_site.mjs --program DIR --content DIR --out DIR");
            process.exit(2);
        }
        o[key] = argv[i + 1];
    }
    for (const key of ["program", "content", "out"])
        if (!o[key]) {
            console.error(`make_site: --${key} is missing`);
            process.exit(2);
        }
    return o;
}

// Every file under `dir`, as paths with "/" relative to it, in a fixed order.
function filesUnder(dir) {
    const out = [];
    const walk = (d) => {
        for (const name of readdirSync(d).sort()) {
            const p = join(d, name);
            if (statSync(p).isDirectory()) walk(p);
            else out.push(relative(dir, p).split(sep).join("/"));
        }
    };
    walk(dir);
    return out;
}

// One file holding the whole content folder: see unpack() in page/loader.js.
export function packContent(dir) {
    const files = filesUnder(dir);
    const bodies = files.map((f) => readFileSync(join(dir, f)));
    const index = Buffer.from(JSON.stringify(files.map((f, i) => [f, bodies[i].length])));
    const length = Buffer.alloc(4);
    length.writeUInt32LE(index.length, 0);
    return { pack: Buffer.concat([length, index, ...bodies]), files: files.length };
}

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 16);
const brotli = (bytes) =>
    brotliCompressSync(bytes, {
        params: {
            [constants.BROTLI_PARAM_QUALITY]: 11,
            [constants.BROTLI_PARAM_LGWIN]: 24,
            [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
    });

function main() {
    const o = options(process.argv.slice(2));
    rmSync(o.out, { recursive: true, force: true });
    mkdirSync(o.out, { recursive: true });

    const sizes = [];
    const put = (stem, ext, bytes, hashed = true) => {
        const file = hashed ? `${stem}.${hashOf(bytes)}${ext}` : `${stem}${ext}`;
        const compressed = brotli(bytes);
        writeFileSync(join(o.out, file), bytes);
        writeFileSync(join(o.out, file + ".br"), compressed);
        sizes.push({ file, raw: bytes.length, brotli: compressed.length });
        return { file, size: bytes.length };
    };

    const wasm = put("portlumen", ".wasm", readFileSync(join(o.program, "portlumen.wasm")));
    const js = put("portlumen", ".js", readFileSync(join(o.program, "portlumen.js")));
    const { pack, files } = packContent(o.content);
    const content = put("content", ".pack", pack);

    const manifest = JSON.stringify({ wasm, js, content });
    const page = readFileSync(join(pageDir, "index.html"), "utf8")
        .replace("/*STYLE*/", () => readFileSync(join(pageDir, "style.css"), "utf8").trim())
        .replace("/*LOADER*/", () =>
            readFileSync(join(pageDir, "loader.js"), "utf8").trim().replace("/*MANIFEST*/null", () => manifest));
    put("index", ".html", Buffer.from(page), false);

    const kb = (n) => (n / 1024).toFixed(1).padStart(8) + " KB";
    console.log(`web site in ${o.out} (content: ${files} files)`);
    console.log(`  ${"file".padEnd(40)}${"raw".padStart(11)}${"brotli".padStart(11)}`);
    for (const s of sizes) console.log(`  ${s.file.padEnd(40)}${kb(s.raw)}${kb(s.brotli)}`);
    const sum = (list, key) => list.reduce((n, s) => n + s[key], 0);
    const program = sizes.filter((s) => /^portlumen\./.test(s.file));
    const contentSizes = sizes.filter((s) => /^content\./.test(s.file));
    console.log(`  ${"engine and game (wasm + js)".padEnd(40)}${kb(sum(program, "raw"))}${kb(sum(program, "brotli"))}`);
    console.log(`  ${"content".padEnd(40)}${kb(sum(contentSizes, "raw"))}${kb(sum(contentSizes, "brotli"))}`);
    // One line for scripts to read.
    console.log(`SIZES program_raw=${sum(program, "raw")} program_brotli=${sum(program, "brotli")}` +
        ` content_raw=${sum(contentSizes, "raw")} content_brotli=${sum(contentSizes, "brotli")}`);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main();
