// Serves the web site (build/web/site) for trying the game in a browser.
// Files whose names carry a hash are sent as cacheable for good; the page
// itself is checked again at every visit. When the browser takes Brotli and
// the file has a .br copy, the copy is sent.
//
//   node apps/web/tools/serve.mjs [--dir DIR] [--port N] [--lan]
//
// Loopback only unless --lan, which listens on every interface so that a
// phone on the same network can open the game.

import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".pack": "application/octet-stream",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".png": "image/png",
};
const hashed = /\.[0-9a-f]{16}\.[a-z]+$/;

// The file under `root` that a URL path names, or null when it names none
// (or tries to leave the folder).
function fileFor(root, urlPath) {
    let path;
    try {
        path = decodeURIComponent(urlPath.split("?")[0]);
    } catch {
        return null;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) return null;
    return existsSync(file) && statSync(file).isFile() ? file : null;
}

// Starts serving `dir`; resolves to the server once it listens.
export function startServer({ dir, host = "127.0.0.1", port = 8765, quiet = true }) {
    const root = resolve(dir);
    const server = createServer((req, res) => {
        if (req.method !== "GET" && req.method !== "HEAD") {
            res.writeHead(405, { Allow: "GET, HEAD" }).end();
            return;
        }
        const file = fileFor(root, req.url || "/");
        if (!file) {
            res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
            return;
        }
        const headers = {
            "Content-Type": types[extname(file)] || "application/octet-stream",
            "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        };
        let body = file;
        if (/\bbr\b/.test(req.headers["accept-encoding"] || "") && existsSync(file + ".br")) {
            body = file + ".br";
            headers["Content-Encoding"] = "br";
        }
        headers["Content-Length"] = statSync(body).size;
        res.writeHead(200, headers);
        if (req.method === "HEAD") res.end();
        else createReadStream(body).pipe(res);
        if (!quiet) console.log(`${req.method} ${req.url} -> 200${headers["Content-Encoding"] ? " (br)" : ""}`);
    });
    return new Promise((resolveServer, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => resolveServer(server));
    });
}

async function main() {
    const args = process.argv.slice(2);
    let dir = "build/web/site", port = 8765, lan = false;
    for (let i = 0; i < args.length; ++i) {
        if (args[i] === "--dir") dir = args[++i];
        else if (args[i] === "--port") port = Number(args[++i]);
        else if (args[i] === "--lan") lan = true;
        else {
            console.error("usage: serve.mjs [--dir DIR] [--port N] [--lan]");
            process.exit(2);
        }
    }
    if (!existsSync(join(dir, "index.html"))) {
        console.error(`serve: ${dir}/index.html is missing; build the site first (scripts/web_build.sh)`);
        process.exit(1);
    }
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error("serve: --port takes a number from 0 to 65535");
        process.exit(2);
    }
    const host = lan ? "0.0.0.0" : "127.0.0.1";
    const server = await startServer({ dir, host, port, quiet: false });
    const bound = server.address().port;
    console.log(`serving ${resolve(dir)}`);
    console.log(`  http://127.0.0.1:${bound}/`);
    if (lan)
        for (const list of Object.values(networkInterfaces()))
            for (const a of list || [])
                if (a.family === "IPv4" && !a.internal) console.log(`  http://${a.address}:${bound}/  (local network)`);
    console.log("Ctrl+C stops it.");
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main();
