// Each level played from InitLevel to the level-complete panel in the
// real gameplay scene, with taps on the real option buttons and the
// mini-games won through the test double. Across the cases every option of
// every choice point is picked, and every level is played on each supported
// screen shape. Each play checks that the level plays exactly the clips its
// template lists for the picks made, shows every authored bubble during its
// clip, leaves each bubble up long enough to read, keeps every bubble on the
// screen, near its speaker and off every face, and logs no warning.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "engine/render/camera.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/preferences.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_rect.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/LevelRunner.h"
#include "game/ui/panels/ChoicePanel.h"
#include "game/ui/panels/DialoguePanel.h"
#include "game/ui/panels/LevelCompletePanel.h"
#include "tests/game/levels/level_test.h"
#include "tools/content_check/story_checks.h"

using namespace engine;

static void PrintTo(const ScreenShape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

namespace {

using Type = EnumClass::DialogueType;

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y up
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Watches every frame for a bubble that leaves the screen, covers a face, or
// opens far from the one who speaks.
class BubbleWatch : public Component {
  public:
    std::vector<std::string>* faults = nullptr;
    std::string when;  // what is playing, for the messages

    void lateUpdate() override {
        if (faults) oneThreadAtATime();
        SceneObject* popup = engine().findLiving("Dialoguepopup");
        ILevel* level = GameManager::Instance()->levelManager->currentLevel();
        if (!popup || !level || !faults) {
            shown_ = nullptr;
            return;
        }
        auto* panel = popup->getComponent<DialoguePanel>();
        SceneObject* bubble = nullptr;
        Type kind = Type::none;
        for (auto& entry : panel->popup_list)
            if (entry && entry->popup_obj && entry->popup_obj->activeSelf()) {
                bubble = entry->popup_obj.get();
                kind = entry->popup_type;
            }
        if (!bubble) return;
        Vec3 c[4];
        UIRect::of(*bubble).worldCorners(c);
        Box b{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
        std::string line = speaker(*popup) + ": " + text(*popup);
        if (b.x0 < -1 || b.y0 < -1 || b.x1 > screen().x + 1 || b.y1 > screen().y + 1)
            fault("\"" + line + "\" reaches off the screen");
        for (auto& [name, face] : faces(*level->getObject()))
            if (b.overlaps(face)) fault("\"" + line + "\" covers " + name + "'s face");
        if (popup != shown_) {
            shown_ = popup;
            near(*level->getObject(), speaker(*popup), kind, b, line);
        }
    }

  private:
    // The story never shows two choice points at once, nor ends under one.
    void oneThreadAtATime() {
        int shown = 0;
        for (ChoicePanel* p : engine().findObjectsOfType<ChoicePanel>())
            if (!p->object().destroyRequested()) ++shown;
        if (shown > 1) fault("two choice panels are up at once");
        if (shown > 0 && engine().findLiving("LevelCompletePanel")) fault("the level completed under a choice panel");
    }
    static std::string label(SceneObject* o) {
        auto* t = o ? o->getComponent<TextMeshLabel>() : nullptr;
        return t ? t->text() : "";
    }
    static SceneObject* activeKind(SceneObject& popup) {
        for (SceneObject* k : popup.findChild("Container")->children())
            if (k->activeSelf()) return k;
        return nullptr;
    }
    static std::string speaker(SceneObject& popup) {
        SceneObject* k = activeKind(popup);
        return k ? label(k->findChild("NameTag/Name")) : "";
    }
    static std::string text(SceneObject& popup) {
        SceneObject* k = activeKind(popup);
        SceneObject* line = k ? k->findChild("Line") : nullptr;
        return line ? leveltest::lineText(*line) : "";
    }
    Vec2 screen() {
        auto& r = engine().system<RenderSystem>();
        return {static_cast<float>(r.screenWidth()), static_cast<float>(r.screenHeight())};
    }
    Vec3 toScreen(Vec3 world) {
        return engine().find("Main Camera")->getComponent<Camera>()->worldToScreenPoint(world);
    }

    // The screen box of each visible character's head: people are drawn
    // standing, the head from a tenth to two fifths of the way down the drawing;
    // Pip sits, his head from his ears to two thirds of the way down.
    std::vector<std::pair<std::string, Box>> faces(SceneObject& root) {
        std::vector<std::pair<std::string, Box>> out;
        collect(root, out);
        return out;
    }
    void collect(SceneObject& o, std::vector<std::pair<std::string, Box>>& out) {
        if (!o.activeSelf()) return;
        // A character faded out by its cut-scene is not there to be covered.
        if (auto* r = o.getComponent<SpriteRenderer>();
            r && r->sprite() && r->color().a > 0 && r->sprite().path().rfind("Sprites/Characters/", 0) == 0) {
            bool cat = r->sprite().path() == "Sprites/Characters/pip";
            Vec2 size = r->size();
            Vec3 s = o.transform().lossyScale();
            Vec2 pivot = r->sprite()->pivot;
            float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
            Vec3 p = o.transform().position();
            float left = p.x - pivot.x * w, bottom = p.y - pivot.y * h;
            float faceW = w * (cat ? 0.7f : 0.6f);
            float top = bottom + h * (cat ? 0.92f : 0.9f), chin = bottom + h * (cat ? 0.35f : 0.6f);
            Vec3 a = toScreen({left + (w - faceW) / 2, chin, 0});
            Vec3 z = toScreen({left + (w + faceW) / 2, top, 0});
            out.push_back({o.name(), {std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)}});
        }
        for (SceneObject* c : o.children()) collect(*c, out);
    }
    SceneObject* find(SceneObject& o, const std::string& name) {
        if (o.name() == name && o.getComponent<SpriteRenderer>()) return &o;
        for (SceneObject* c : o.children())
            if (SceneObject* f = find(*c, name)) return f;
        return nullptr;
    }
    // The tail's tip lies near the side of the bubble it points from; it must
    // come down within reach of the speaker's head (unless the speaker is off
    // stage, or a crowd).
    void near(SceneObject& root, const std::string& who, Type kind, const Box& b, const std::string& line) {
        SceneObject* speaker = find(root, who);
        if (!speaker || !speaker->activeInHierarchy()) return;
        bool left = kind == Type::left_speechBubble || kind == Type::left_thinkBubble;
        float tip = left ? b.x0 + 0.08f * (b.x1 - b.x0) : b.x1 - 0.08f * (b.x1 - b.x0);
        float head = toScreen(speaker->transform().position()).x;
        if (std::abs(tip - head) > 300 * engine().system<RenderSystem>().drawingScale())
            fault("\"" + line + "\" points at x " + std::to_string(int(tip)) + ", " + who + " stands at x " +
                  std::to_string(int(head)));
    }
    void fault(const std::string& what) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f ", engine().time().time);
        std::string f = at + when + ": " + what;
        // One line per fault and clip, not one per frame.
        if (reported_.insert(when + what).second) faults->push_back(f);
    }
    Handle<SceneObject> shown_;
    std::set<std::string> reported_;
};

}  // namespace

ENGINE_REFLECT_COMPONENT(BubbleWatch) {}

namespace {

struct PathCase {
    const char* name;
    int level;           // 1 to 6
    const char* first;   // the option picked at the first choice point
    const char* second;  // and at the second, in Levels 3 to 6
};
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// A path played on a screen shape the game is laid out for.
class LevelPathTest : public leveltest::LevelTest,
                      public testing::WithParamInterface<std::tuple<PathCase, ScreenShape>> {
  protected:
    LevelPathTest() {
        useMiniGameDoubles();
        const ScreenShape& shape = std::get<1>(GetParam());
        engine().system<RenderSystem>().setBackend(std::make_unique<NullRenderBackend>(shape.width, shape.height));
    }
    LevelRunner& runner() { return *dynamic_cast<LevelRunner*>(levels().currentLevel()); }

    static std::string what(const std::string& line) { return line.substr(line.find(' ') + 1); }
    static double at(const std::string& line) { return std::stod(line.substr(0, line.find(' '))); }

    static std::vector<std::string> clipsOf(const std::vector<PlayableData>& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back("clip " + p.playableClip.path());
        return out;
    }
    static const Choices& option(const ChoiceData& c, const std::string& text) {
        for (const auto& o : c.choices)
            if (o.choiceText == text) return o;
        ADD_FAILURE() << "no option \"" << text << "\"";
        return c.choices.front();
    }
    static std::set<std::string> texts(const ChoiceData& c) {
        std::set<std::string> out;
        for (const auto& o : c.choices) out.insert(o.choiceText);
        return out;
    }

    // Picks `text` at the choice point now shown, after checking that it shows
    // the point's options; then wins the option's mini-game if it has one.
    void choose(const ChoiceData& point, const std::string& text) {
        ASSERT_TRUE(runUntil("choices")) << "no choice point came";
        std::vector<std::string> shown = choicesShown();
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), texts(point));
        const Choices& picked = option(point, text);
        trace.push_back(trace.back().substr(0, trace.back().find(' ')) + " pick " + text);
        watch->when = "after \"" + text + "\"";
        pick(text);
        if (picked.minigame != EnumClass::MiniGametype::none) {
            ASSERT_TRUE(runUntil("minigame", 5));
            EXPECT_EQ(what(traced("minigame").back()),
                      "minigame " + EnumClass::name(picked.minigame) + " \"" + picked.miniGame_msg + "\"");
            winMiniGame();
        }
    }

    BubbleWatch* watch = nullptr;
    std::vector<std::string> faults;
};

TEST_P(LevelPathTest, PlaysTheLevelThroughThePickedOptionsToTheLevelCompletePanel) {
    const PathCase& p = std::get<0>(GetParam());
    Prefs::setInt("PlayerPrebs_currentLevel", p.level - 1);
    watch = engine().createObject("BubbleWatch").addComponent<BubbleWatch>();
    watch->faults = &faults;
    watch->when = "the opening";
    withoutLevels();
    startLevel();
    ASSERT_NE(levels().currentLevel(), nullptr);
    LevelRunner& level = runner();
    EXPECT_EQ(level.object().name(), "Level_" + std::to_string(p.level) + "(Clone)");
    // Copies: the runner reshuffles its choice points in place.
    const ChoiceData one = level.choicesData, two = level.choicesData_two;

    // The scripted mini-game of Levels 2, 5 and 6.
    auto scripted = [&](const std::string& game, const std::string& message, std::vector<std::string>& expected) {
        watch->when = "the scripted mini-game";
        ASSERT_TRUE(runUntil("minigame", 200)) << "the scripted mini-game never came";
        EXPECT_EQ(what(traced("minigame").back()), "minigame " + game + " \"" + message + "\"");
        winMiniGame();
        watch->when = "after the scripted mini-game";
        for (auto& c : clipsOf(level.playable_minigame)) expected.push_back(c);
    };
    choose(one, p.first);
    std::vector<std::string> expected = clipsOf(level.playablesList);
    for (auto& c : clipsOf(option(one, p.first).playables)) expected.push_back(c);
    if (p.level == 2) scripted("FindKey_MINIGAME", "Choose the correct key.", expected);
    for (auto& c : clipsOf(level.playablesList_two)) expected.push_back(c);
    if (p.level >= 5) scripted("CutTheSack_minigame", "Cut on dotted lines", expected);
    if (p.second) {
        watch->when = "the second choice point";
        choose(two, p.second);
        for (auto& c : clipsOf(option(two, p.second).playables)) expected.push_back(c);
    }
    for (auto& c : clipsOf(level.playablesList_three)) expected.push_back(c);
    ASSERT_TRUE(runUntil("level complete", 200)) << "the level never completed";
    step(30);

    std::vector<std::string> played;
    for (const auto& line : traced(" clip ")) played.push_back(what(line));
    EXPECT_EQ(played, expected);
    EXPECT_EQ(traced("choices").size(), p.second ? 2u : 1u);
    EXPECT_EQ(traced("level complete").size(), 1u);

    // Every authored bubble opens while its clip plays.
    std::map<std::string, std::vector<std::string>> bubblesIn;  // clip -> bubbles
    std::string clip;
    for (const auto& line : trace) {
        std::string w = what(line);
        if (w.rfind("clip ", 0) == 0) clip = w.substr(5);
        if (w.rfind("bubble ", 0) == 0 && w != "bubble closed") bubblesIn[clip].push_back(w.substr(w.find(' ', 7) + 1));
    }
    std::vector<const std::vector<PlayableData>*> lists = {&level.playablesList, &option(one, p.first).playables,
                                                           &level.playablesList_two, &level.playable_minigame,
                                                           &level.playablesList_three};
    if (p.second) lists.push_back(&option(two, p.second).playables);
    for (const auto* list : lists)
        for (const auto& c : *list) {
            if (c.dialogueData.dialogueType == Type::none) continue;
            const auto& seen = bubblesIn[c.playableClip.path()];
            EXPECT_NE(
                std::find(seen.begin(), seen.end(), c.dialogueData.speakerName + ": " + c.dialogueData.speakerDialogue),
                seen.end())
                << c.playableClip.path() << " did not show \"" << c.dialogueData.speakerDialogue << "\"";
        }
    // The cut-scenes' own bubbles come in their order, each once; in Level 2
    // "Barter" skips to the bargain, entry 2.
    std::vector<std::string> fromMarkers, authored;
    std::size_t firstEntry = p.level == 2 && std::string(p.first) == "Barter" ? 2 : 0;
    for (std::size_t i = firstEntry; i < level.timeLineDialogues.size(); ++i)
        authored.push_back(level.timeLineDialogues[i].speakerName + ": " + level.timeLineDialogues[i].speakerDialogue);
    for (const auto& line : traced("bubble "))
        for (const auto& a : authored)
            if (line.size() >= a.size() && line.compare(line.size() - a.size(), a.size(), a) == 0)
                fromMarkers.push_back(a);
    EXPECT_EQ(fromMarkers, authored);

    // A bubble that gives way to the next one stays up long enough to read:
    // a second and a half and a twentieth of a second per letter.
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        std::string w = what(trace[i]);
        if (w.rfind("bubble ", 0) != 0 || w == "bubble closed") continue;
        std::size_t next = i + 1;
        while (next < trace.size() && what(trace[next]).rfind("bubble", 0) != 0 &&
               what(trace[next]).rfind("pick", 0) != 0 && what(trace[next]).rfind("minigame", 0) != 0 &&
               what(trace[next]) != "level complete")
            ++next;
        if (next == trace.size() || what(trace[next]).rfind("bubble", 0) != 0) continue;
        std::string line = w.substr(w.find(':') + 2);
        EXPECT_GE(at(trace[next]) - at(trace[i]), 1.5 + 0.05 * static_cast<double>(line.size()))
            << "too short to read: " << w;
    }
    // One to two minutes for a player who reads every bubble: the cut-scenes
    // alone, with the picks and the games taking no time, fill most of a minute.
    // Level 1 tells its story without bubbles and is quicker.
    double story = at(traced("level complete").front());
    EXPECT_GT(story, p.level == 1 ? 25 : 50);
    EXPECT_LT(story, 110);

    for (const auto& f : faults) ADD_FAILURE() << f;
    for (const auto& w : log().texts(LogLevel::Warning)) ADD_FAILURE() << "warning: " << w;
    for (const auto& e : log().texts(LogLevel::Error)) ADD_FAILURE() << "error: " << e;

    if (p.level == 6) {
        // The last level's panel leads back to the first.
        tap(engine().findLiving("LevelCompletePanel")->getComponent<LevelCompletePanel>()->next_btn->object());
        step(20);  // the button's press effect, then the next level
        EXPECT_EQ(Prefs::getInt("PlayerPrebs_currentLevel"), 0);
        ASSERT_NE(levels().currentLevel(), nullptr);
        EXPECT_EQ(levels().currentLevel()->getObject()->name(), "Level_1(Clone)");
    }
}

const PathCase kPaths[] = {PathCase{"Level1_Share", 1, "Share your bread", nullptr},
                           PathCase{"Level1_Shoo", 1, "Shoo it away", nullptr},
                           PathCase{"Level1_Ask", 1, "Ask Ana", nullptr},
                           PathCase{"Level2_Barter", 2, "Barter", nullptr},
                           PathCase{"Level2_Climb", 2, "Climb the wall", nullptr},
                           PathCase{"Level2_Knock", 2, "Knock louder", nullptr},
                           PathCase{"Level3_TieThenParcels", 3, "Tie the boat", "Save the parcels"},
                           PathCase{"Level3_RunThenPip", 3, "Run for cover", "Save Pip"},
                           PathCase{"Level3_CallThenAsk", 3, "Call the captain", "Ask Rook for help"},
                           PathCase{"Level4_PaintThenFish", 4, "Paint a pattern", "Light the fish"},
                           PathCase{"Level4_FoldThenMoon", 4, "Fold the paper", "Light the moon"},
                           PathCase{"Level4_CandlesThenStar", 4, "Fetch more candles", "Light the star"},
                           PathCase{"Level5_BicycleThenBake", 5, "Bicycle", "Bake bread with it"},
                           PathCase{"Level5_CartThenShake", 5, "Borrow a cart", "Shake it off"},
                           PathCase{"Level5_PipThenChase", 5, "Ask Pip", "Chase Pip"},
                           PathCase{"Level6_EveryoneThenDeliveries", 6, "Thank everyone", "More deliveries!"},
                           PathCase{"Level6_PipThenNap", 6, "Thank Pip", "A nap first"},
                           PathCase{"Level6_CakeThenDance", 6, "Eat cake first", "Let's dance!"}};

// Every path on the reference screen, and every level on each other shape,
// the level's paths taking the shapes in turn. The camera and the canvas
// scale alike, so a bubble that clears a face on one shape clears it on all;
// what the other shapes add is their edges (more above and below, bars at
// the sides), and every level meets each of them.
std::vector<std::tuple<PathCase, ScreenShape>> pathsAndScreens() {
    const auto& shapes = supportedScreenShapes();
    std::vector<std::tuple<PathCase, ScreenShape>> out;
    for (const PathCase& p : kPaths) out.emplace_back(p, shapes.front());
    for (int level = 1; level <= 6; ++level) {
        std::vector<PathCase> paths;
        for (const PathCase& p : kPaths)
            if (p.level == level) paths.push_back(p);
        for (std::size_t k = 1; k < shapes.size(); ++k) out.emplace_back(paths[(k - 1) % paths.size()], shapes[k]);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPathTest, testing::ValuesIn(pathsAndScreens()),
                         [](const testing::TestParamInfo<std::tuple<PathCase, ScreenShape>>& c) {
                             const ScreenShape& s = std::get<1>(c.param);
                             return std::string(std::get<0>(c.param).name) + "_" + std::to_string(s.width) + "x" +
                                    std::to_string(s.height);
                         });

}  // namespace
