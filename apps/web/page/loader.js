// The loading screen: fetches the program (wasm and its JS) and the content
// pack side by side, showing the bytes received against the sizes the build
// wrote into the manifest, then writes the content into the program's file
// system under /content and starts it. The files carry a hash of their bytes
// in their names, so the browser keeps them and a new build is a new name.
//
// window.portlumen is what the page shows the outside (the browser test,
// the benchmark): state (the game's state, asked afresh), frameTimes (each
// frame's work in ms), firstFrameMs (since navigation), downloads (bytes
// of each file and whether it came from the browser's cache).
(function () {
    "use strict";
    var manifest = /*MANIFEST*/null;
    var bar = document.getElementById("loading-bar");
    var text = document.getElementById("loading-text");
    var screen = document.getElementById("loading");

    var portlumen = window.portlumen = {
        frameTimes: [],
        firstFrameMs: null,
        lastState: null,
        module: null,
        downloads: {},
        timings: {},
        failed: null,
        fail: function (message) {
            portlumen.failed = message;
            screen.classList.remove("done");
            screen.classList.add("failed");
            text.textContent = message;
        },
        onFirstFrame: function () { screen.classList.add("done"); }
    };
    Object.defineProperty(portlumen, "state", {
        get: function () {
            if (portlumen.module) portlumen.module._pl_page_refresh_state();
            return portlumen.lastState;
        }
    });

    // The page's own words, shown before the game and its language tables are
    // there: in the language the game will start in (the one its preferences
    // keep, else the browser's).
    var words = (function () {
        var tables = {
            en: { loading: "Loading\u2026 ", starting: "Starting\u2026" },
            es: { loading: "Cargando\u2026 ", starting: "Iniciando\u2026" }
        };
        var code = "";
        try {
            var kept = JSON.parse(localStorage.getItem("portlumen/preferences") || "null");
            code = kept.values.Language.string || "";
        } catch (e) { /* none kept yet */ }
        if (!tables[code]) code = String(navigator.language || "").slice(0, 2).toLowerCase();
        return tables[code] || tables.en;
    })();

    var received = { wasm: 0, content: 0 };
    function showProgress() {
        var total = manifest.wasm.size + manifest.content.size;
        var done = received.wasm + received.content;
        var percent = total > 0 ? Math.min(100, Math.floor(100 * done / total)) : 100;
        bar.style.width = percent + "%";
        text.textContent = words.loading + percent + "%";
    }

    // Reads a response's body, counting its bytes into `received[key]` as
    // they arrive; keeps them unless `countOnly`.
    function readBody(response, entry, key, countOnly) {
        var out = countOnly ? null : new Uint8Array(entry.size);
        var at = 0;
        function keep(chunk) {
            if (out && at + chunk.length > out.length) {
                var bigger = new Uint8Array(Math.max(out.length * 2, at + chunk.length));
                bigger.set(out.subarray(0, at));
                out = bigger;
            }
            if (out) out.set(chunk, at);
            at += chunk.length;
            received[key] = at;
            showProgress();
        }
        function finish() {
            if (at !== entry.size) throw new Error(entry.file + " arrived with " + at + " bytes, not " + entry.size);
            portlumen.downloads[key] = { file: entry.file, bytes: at };
            return out;
        }
        if (!response.body || !response.body.getReader) {
            return response.arrayBuffer().then(function (b) { keep(new Uint8Array(b)); return finish(); });
        }
        var reader = response.body.getReader();
        function pump() {
            return reader.read().then(function (r) {
                if (r.done) return finish();
                keep(r.value);
                return pump();
            });
        }
        return pump();
    }

    function fetchOk(file) {
        return fetch(file).then(function (response) {
            if (!response.ok) throw new Error(file + " could not be fetched (HTTP " + response.status + ")");
            return response;
        });
    }

    // The compiled program. Compiled while it arrives where the browser can
    // (which also lets it keep the compiled code for the next visit); a copy
    // of the stream counts the bytes for the bar.
    function program(entry) {
        return fetchOk(entry.file).then(function (response) {
            if (WebAssembly.compileStreaming && response.body) {
                var counted = readBody(response.clone(), entry, "wasm", true);
                return Promise.all([WebAssembly.compileStreaming(response), counted]).then(function (r) { return r[0]; });
            }
            return readBody(response, entry, "wasm", false).then(function (bytes) { return WebAssembly.compile(bytes); });
        });
    }

    function loadScript(file) {
        return new Promise(function (resolve, reject) {
            var s = document.createElement("script");
            s.src = file;
            s.onload = resolve;
            s.onerror = function () { reject(new Error(file + " could not be fetched")); };
            document.head.appendChild(s);
        });
    }

    // The pack: a 32-bit little-endian length, that many bytes of JSON index
    // ([[path, size], ...]), then the files' bytes in that order.
    function unpack(FS, pack) {
        var view = new DataView(pack.buffer, pack.byteOffset, pack.byteLength);
        var indexBytes = view.getUint32(0, true);
        var index = JSON.parse(new TextDecoder().decode(pack.subarray(4, 4 + indexBytes)));
        var at = 4 + indexBytes;
        var made = {};
        index.forEach(function (item) {
            var path = "/content/" + item[0];
            var folder = path.substring(0, path.lastIndexOf("/"));
            if (!made[folder]) FS.mkdirTree(folder);
            made[folder] = true;
            // The file keeps its piece of the pack: no copy.
            FS.writeFile(path, pack.subarray(at, at + item[1]), { canOwn: true });
            at += item[1];
        });
        FS.mkdirTree("/data");
    }

    function fromCache(file) {
        var entries = performance.getEntriesByName(new URL(file, location.href).href);
        return entries.length > 0 && entries[0].transferSize === 0 && entries[0].decodedBodySize > 0;
    }

    function start() {
        if (!window.WebAssembly) throw new Error("This browser cannot run the game: it has no WebAssembly.");
        showProgress();
        var mark = function (name) { return function (v) { portlumen.timings[name] = performance.now(); return v; }; };
        var compiled = program(manifest.wasm).then(mark("wasmCompiled"));
        var content = fetchOk(manifest.content.file).then(function (response) {
            return readBody(response, manifest.content, "content", false);
        }).then(mark("contentFetched"));
        var glue = loadScript(manifest.js.file);
        return Promise.all([compiled, content, glue]).then(function (parts) {
            ["wasm", "content"].forEach(function (key) { portlumen.downloads[key].cached = fromCache(manifest[key].file); });
            text.textContent = words.starting;
            var settings = {
                canvas: document.getElementById("game"),
                instantiateWasm: function (imports, done) {
                    WebAssembly.instantiate(parts[0], imports).then(function (instance) { done(instance); },
                        function (e) { portlumen.fail("The game could not start: " + e.message); });
                    return {};
                },
                preRun: [function () { unpack(settings.FS, parts[1]); mark("contentUnpacked")(); }],
                print: function (line) { console.log(line); },
                printErr: function (line) { console.warn(line); },
                onAbort: function (what) { portlumen.fail("The game stopped: " + what); }
            };
            return window.createPortLumen(settings).then(function (module) { portlumen.module = module; });
        });
    }

    try {
        start().catch(function (e) { portlumen.fail(e.message); });
    } catch (e) {
        portlumen.fail(e.message);
    }
})();
