/*
 * Each function in the page namespace hands its arguments to a small piece of JavaScript that
 * works on the page's elements or on window.portlumen. Strings cross as pointers into the
 * program's memory and are copied into JavaScript strings during the call, so the caller's text
 * need not outlive it.
 */
#include "apps/web/page.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, pl_page_warning, (const char* text), {
    var bar = document.getElementById("notice");
    if (!bar || !bar.hidden || bar.dataset.shown) return;
    document.getElementById("notice-text").textContent = UTF8ToString(text);
    document.getElementById("notice-close").onclick = function() { bar.hidden = true; };
    bar.dataset.shown = "1";
    bar.hidden = false;
});

EM_JS(void, pl_page_fatal, (const char* text), {
    var p = window.portlumen;
    if (p && p.fail) p.fail(UTF8ToString(text));
});

EM_JS(void, pl_page_first_frame, (), {
    var p = window.portlumen;
    p.firstFrameMs = performance.now();
    if (p.onFirstFrame) p.onFirstFrame();
});

// Beyond 20000 entries the oldest are cut off: 20001 lose one, so a long visit keeps a bounded
// list.
EM_JS(void, pl_page_frame, (double workMs), {
    var times = window.portlumen.frameTimes;
    times.push(workMs);
    if (times.length > 20000) times.splice(0, times.length - 20000);
});

EM_JS(void, pl_page_mark, (const char* name), {
    window.portlumen.timings[UTF8ToString(name)] = performance.now();
});

// The text is parsed here, so malformed JSON throws and lastState keeps its former value.
EM_JS(void, pl_page_state, (const char* json), {
    window.portlumen.lastState = JSON.parse(UTF8ToString(json));
});
// clang-format on

namespace page {

void showWarning(const std::string& text) {
    pl_page_warning(text.c_str());
}
void showFatal(const std::string& text) {
    pl_page_fatal(text.c_str());
}
void firstFramePresented() {
    pl_page_first_frame();
}
void recordFrame(double workMs) {
    pl_page_frame(workMs);
}
void mark(const char* name) {
    pl_page_mark(name);
}
void publishState(const std::string& json) {
    pl_page_state(json.c_str());
}

}  // namespace page
