/*
 * Polls the content folder for changed files and either reloads the active scene or refuses the
 * change. poll() limits how often checkNow() runs; checkNow() compares file stamps, runs the
 * content checker, and then calls reload() or showProblems(). The resource cache is set aside
 * during the check so that a refusal can put it back. One overlay object carries the messages
 * across refusals until a reload destroys it.
 */
#include "apps/portlumen/watch/content_watch.h"

#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "tools/content_check/content_checker.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr auto kLookEvery = std::chrono::milliseconds(250);
constexpr std::size_t kProblemsShown = 8;

// Over everything, at the top of the screen.
constexpr const char* kOverlay = R"({
  "name": "ContentProblems",
  "components": [{"type": "Canvas", "fields": {"renderMode": "overlay", "sortingOrder": 1000}}],
  "children": [{
    "name": "Card",
    "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                    "sizeDelta": [-40, 900], "anchoredPosition": [0, -20]}},
      {"type": "Image", "fields": {"color": "#2a0c0cf7", "raycastTarget": false}}
    ],
    "children": [{
      "name": "Message", "id": "message",
      "components": [
        {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                      "sizeDelta": [-60, -60], "anchoredPosition": [0, 0]}},
        {"type": "Text", "fields": {"text": "", "fontSize": 30, "color": "#ffffff", "alignment": "left",
                                    "verticalAlignment": "top", "font": "Fonts/DejaVuSans", "wrap": true,
                                    "raycastTarget": false}}
      ]
    }]
  }]
})";

}  // namespace

ContentWatch::ContentWatch(Engine& engine) : engine_(engine) {
    // The files as they stand now are the baseline, so the first look does not report the whole
    // folder as changed.
    seen_ = stamps();
    nextLook_ = std::chrono::steady_clock::now() + kLookEvery;
}

ContentWatch::Stamps ContentWatch::stamps() const {
    Stamps out;
    std::error_code ec;
    // The error_code overloads keep a file or folder that vanishes during the walk from throwing;
    // an error in stepping ends the walk with the stamps gathered so far.
    for (auto it = fs::recursive_directory_iterator(engine_.contentDir(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::uintmax_t size = it->file_size(ec);
        auto when = it->last_write_time(ec);
        out[it->path().string()] = {size, when};
    }
    return out;
}

void ContentWatch::poll() {
    auto now = std::chrono::steady_clock::now();
    if (now < nextLook_) return;
    // The next look is counted from this one, so a long frame is followed by one look and not by
    // several to catch up.
    nextLook_ = now + kLookEvery;
    checkNow();
}

bool ContentWatch::checkNow() {
    Stamps now = stamps();
    // Comparing whole maps also catches files added, removed or renamed, not just a new size or
    // write time.
    if (now == seen_) return false;
    // Stored before the check, so refused content is not checked and logged again at every look,
    // only after another change.
    seen_ = std::move(now);
    ResourceStore& store = engine_.resources();
    ResourceStore::Cache before = store.cachedAssets();
    // With the old assets still cached, the check could pass on what was loaded before instead of
    // what is now on disk.
    store.clearCache();
    ContentReport report = checkContent(engine_);
    if (!report.ok()) {
        // The running game goes back to the assets it had; whatever the check loaded is dropped
        // from the cache.
        store.restoreCache(std::move(before));
        for (const auto& p : report.problems) Log::error(p);
        showProblems(report.problems);
        return true;
    }
    reload();
    return true;
}

void ContentWatch::reload() {
    // The overlay was marked to survive scene changes, so loading the scene would not remove it.
    if (SceneObject* o = overlay_.get()) engine_.destroy(*o);
    overlay_.reset();
    int scene = engine_.scenes().activeSceneIndex();
    Log::info("The content changed: " + engine_.scenes().activeSceneName() + " is loaded again.");
    // Slow time belongs to the level being left.
    engine_.setTimeScale(1);
    // A negative index means there is no scene to load by number.
    if (scene >= 0) engine_.scenes().loadScene(scene);
}

void ContentWatch::showProblems(const std::vector<std::string>& problems) {
    // Built on the first refusal and reused by later ones, which only replace its text.
    if (!overlay_) {
        try {
            auto tpl = Template::parse("(watch)/ContentProblems", kOverlay, engine_);
            if (SceneObject* o = engine_.resources().instantiate(*tpl)) {
                o->setName("ContentProblems");
                engine_.keepOnSceneChange(*o);
                overlay_ = o;
            }
        } catch (const ContentError& e) {
            // A broken overlay is only logged: the problems themselves are in the log already, and
            // the game keeps running.
            Log::error(std::string("The content problems cannot be shown on screen: ") + e.what());
        }
    }
    SceneObject* o = overlay_.get();
    Text* text = o ? o->getComponentInChildren<Text>() : nullptr;
    if (!text) return;
    std::string message = "The content was not reloaded; the game goes on with what it had. Mend this and save:\n";
    // With 11 problems the first 8 are listed and the closing line says 3 more.
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) message += "\n" + problems[i];
    if (problems.size() > kProblemsShown)
        message += "\n... and " + std::to_string(problems.size() - kProblemsShown) + " more (see the log)";
    text->setText(message);
}
