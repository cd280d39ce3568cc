/*
 * Flattens the level data of all templates into lists of choices, mini-games and bubbles, then
 * checks that the rest of the content can serve them. Timelines are held against the objects and
 * signals of the template that refers to them, and mini-game types against the folders of their
 * handlers. Option and bubble texts are laid out on real copies of the two panels, for each
 * language, text size and screen shape in turn. That needs a fixed order: set the language, then
 * the text size, then lay out the shape, then measure. storyOf runs the same gathering on a single
 * template without checking anything.
 */
#include "tools/content_check/story_checks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"
#include "engine/text/localization.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_rect.h"
#include "game/services/GameInit.h"
#include "game/shared/ReadingComfort.h"
#include "game/ui/effects/TextSizeFit.h"
#include "game/ui/panels/ChoicePanel.h"
#include "game/ui/panels/DialoguePanel.h"
#include "tools/content_check/language_checks.h"

using namespace engine;

namespace {

// Compared with LoadedTemplate::path, so these carry neither the content folder nor ".json". A
// panel that moves has to be renamed here too, or it is reported as missing.
constexpr const char* kChoicePanel = "Prefabs/UI/ChoicePanel";
constexpr const char* kDialoguePanel = "Prefabs/UI/Dialoguepopup";

struct Place {
    std::string file;     // for messages: "content/Levels/Level_1.json"
    std::string pointer;  // "/components/0/fields/choicesData"
    std::string at() const { return file + ": " + pointer; }
};

struct Option {
    Place place;
    std::string text;
    std::string line;  // its id
};
struct ChoicePoint {
    Place place;
    std::vector<Option> options;
};
struct MiniGameUse {
    Place place;
    std::string type;
};
struct Bubble {
    Place place;
    std::string kind, speaker, text;
    std::string speakerLine, textLine;  // their ids
};

// What the level data asks for, found by the records' own field names.
struct StoryData {
    std::vector<ChoicePoint> choicePoints;
    std::vector<MiniGameUse> miniGames;
    std::vector<Bubble> bubbles;
    std::vector<std::string> miniGameFolders;  // the handlers' fileLocation
};

// A missing key and a value that is not a string both give an empty string, so callers can treat
// either as not set.
std::string str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Goes by key names alone, so one object may be entered in several lists. After its own tests it
// descends into every member, which also finds choices nested inside the options of other choices,
// each with its own pointer.
void collect(const Json& j, const Place& at, StoryData& out) {
    if (j.is_object()) {
        auto choices = j.find("choices");
        if (choices != j.end() && choices->is_array()) {
            // The choice point keeps the pointer of the object that holds "choices", while each
            // option points at its own text: under "/a", option 1 is at "/a/choices/1/choiceText".
            ChoicePoint cp{at, {}};
            for (std::size_t i = 0; i < choices->size(); ++i)
                cp.options.push_back({{at.file, at.pointer + "/choices/" + std::to_string(i) + "/choiceText"},
                                      str((*choices)[i], "choiceText"),
                                      str((*choices)[i], "choiceText_line")});
            out.choicePoints.push_back(std::move(cp));
        }
        // "minigame" counts only on an object that also has "choiceText", which is to say on an
        // option. Empty and "none" both mean that no mini-game is asked for.
        std::string option = str(j, "minigame");
        if (j.contains("choiceText") && !option.empty() && option != "none")
            out.miniGames.push_back({{at.file, at.pointer + "/minigame"}, option});
        std::string scripted = str(j, "miniGameType");
        if (!scripted.empty() && scripted != "none")
            out.miniGames.push_back({{at.file, at.pointer + "/miniGameType"}, scripted});
        // The place is the record itself, not one of its fields; checkStory appends
        // "/speakerDialogue", "/speakerName" or "/dialogueType" as the message needs.
        std::string kind = str(j, "dialogueType");
        if (!kind.empty() && kind != "none")
            out.bubbles.push_back({at, kind, str(j, "speakerName"), str(j, "speakerDialogue"),
                                   str(j, "speakerName_line"), str(j, "speakerDialogue_line")});
        for (auto it = j.begin(); it != j.end(); ++it) collect(it.value(), {at.file, at.pointer + "/" + it.key()}, out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], {at.file, at.pointer + "/" + std::to_string(i)}, out);
    }
}

void collect(const TemplateNode& node, const std::string& file, StoryData& out) {
    for (const auto& c : node.components) {
        // Each folder is kept once, so a mini-game without a template is not told again for every
        // handler that shares the folder. If no template has a handler the list stays empty, and
        // checkStory looks up no mini-game.
        if (c.type && c.type->name == "MiniGameHandler") {
            std::string folder = str(c.fields, "fileLocation");
            if (std::find(out.miniGameFolders.begin(), out.miniGameFolders.end(), folder) == out.miniGameFolders.end())
                out.miniGameFolders.push_back(folder);
        }
        collect(c.fields, {file, c.pointer}, out);
    }
    for (const auto& child : node.children) collect(child, file, out);
}

// Timelines a template plays on its one timeline player: each track must
// name an object below the player, each marker a signal that a receiver on
// the player's object answers.
struct PlayerSide {
    std::set<std::string> paths;    // "Mira", "Stage/Door", below the player
    std::set<std::string> signals;  // bound by its receivers
    bool found = false;
    int players = 0;
};

// Paths are relative to `node`, whose own name is left out: a child Stage that holds Door gives
// "Stage" and "Stage/Door". Parents are entered as well as leaves, since a track may name either.
void pathsBelow(const TemplateNode& node, const std::string& prefix, std::set<std::string>& out) {
    auto children = [&](const std::vector<TemplateNode>& list) {
        for (const auto& child : list) {
            std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
            out.insert(path);
            pathsBelow(child, path, out);
        }
    };
    children(node.children);
    // The roots of a nested template stand for this node itself. Their children are therefore
    // added under the same prefix, and the roots' own names do not appear in any path.
    if (node.nested)
        for (const auto& root : node.nested->roots()) children(root.children);
}

// The search goes on after a player is found, because `players` must count them all:
// checkTimelines gives up unless there is exactly one.
void findPlayer(const TemplateNode& node, PlayerSide& side) {
    for (const auto& c : node.components)
        if (c.type && c.type->name == "TimelinePlayer") {
            ++side.players;
            side.found = true;
            pathsBelow(node, "", side.paths);
            // Receivers are taken from the player's own object only, so a binding on a child or a
            // parent does not count as an answer. A receiver without "bindings" adds nothing.
            for (const auto& r : node.components)
                if (r.type && r.type->name == "SignalReceiver")
                    for (const auto& b : r.fields.value("bindings", Json::array()))
                        if (b.is_object()) side.signals.insert(str(b, "signal"));
        }
    for (const auto& child : node.children) findPlayer(child, side);
}

void timelineRefs(const Json& j, const Place& at, std::vector<std::pair<Place, std::string>>& out) {
    if (j.is_string()) {
        std::string v = j.get<std::string>();
        // Any string that begins with this folder is taken for a reference, whatever its field is
        // called. Searching backwards from position 0 can match only at the start, so the same
        // text further inside a string is ignored.
        if (v.rfind("Timelines/", 0) == 0) out.push_back({at, v});
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            timelineRefs(it.value(), {at.file, at.pointer + "/" + it.key()}, out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            timelineRefs(j[i], {at.file, at.pointer + "/" + std::to_string(i)}, out);
    }
}

void checkTimelines(ResourceStore& store, const Template& tpl, const std::string& file,
                    const std::function<void(const std::string&)>& problem) {
    PlayerSide side;
    for (const auto& root : tpl.roots()) findPlayer(root, side);
    if (side.players != 1) return;  // none, or which one plays what is not written down
    std::vector<std::pair<Place, std::string>> refs;
    // A lambda cannot name itself, so it is handed to itself as `self` to recurse.
    auto visit = [&](const TemplateNode& node, auto& self) -> void {
        for (const auto& c : node.components) timelineRefs(c.fields, {file, c.pointer}, refs);
        for (const auto& child : node.children) self(child, self);
    };
    for (const auto& root : tpl.roots()) visit(root, visit);
    // Keyed by timeline and by track or signal, not by place: a timeline that several fields refer
    // to is told once, at the first of them. The set is new for each template, so another template
    // with the same gap gets its own message.
    std::set<std::string> told;
    for (const auto& [place, path] : refs) {
        auto attempt = store.tryLoad(typeid(TimelineAsset), path);
        if (!attempt.asset) continue;  // a missing timeline is the loader's problem, told already
        // The reference stays good through the loop body because `attempt` holds on to the asset.
        const auto& timeline = *std::static_pointer_cast<const TimelineAsset>(attempt.asset);
        // The object "." passes without a lookup, since `paths` holds only what lies below the
        // player and not the player's own object.
        for (const TimelineTrack& t : timeline.tracks())
            if (t.object != "." && !side.paths.count(t.object) && told.insert(path + " track " + t.object).second)
                problem(place.at() + ": " + path + " animates '" + t.object + "' (" + t.pointer +
                        "), which this template does not have below its timeline player");
        // The time is cut to five characters: 1.5 is written 1.500000 and shown as 1.500, and
        // 12.25 is shown as 12.25.
        for (const SignalMarker& m : timeline.markers())
            if (!side.signals.count(m.signal) && told.insert(path + " signal " + m.signal).second)
                problem(place.at() + ": " + path + " signals '" + m.signal + "' at " +
                        std::to_string(m.time).substr(0, 5) +
                        " s, which no binding of the SignalReceiver beside the timeline player answers");
    }
}

// Copies of the panels under an inactive canvas: laid out for a screen
// without waking anything (no hooks run, nothing is drawn), then removed.
class PanelBench {
  public:
    // The holder is switched off before anything goes under it. Done later, the canvas would first
    // be added to an active tree.
    explicit PanelBench(Engine& engine) : engine_(engine) {
        holder_ = &engine.createObject("ContentCheckBench");
        holder_->setActive(false);
        SceneObject& c = engine.createObject("Canvas", holder_);
        canvas_ = c.addComponent<Canvas>();
    }
    // What place() returned lives under the holder, so those pointers must not be used once the
    // bench is gone.
    ~PanelBench() { engine_.destroy(*holder_); }
    // A copy would destroy the same holder a second time.
    PanelBench(const PanelBench&) = delete;
    PanelBench& operator=(const PanelBench&) = delete;

    SceneObject* place(const Template& tpl) { return engine_.resources().instantiate(tpl, &canvas_->object()); }
    void layout(const ScreenShape& s) { canvas_->layout(s.width, s.height); }
    // Lays the panels out for one of the player's text sizes.
    void textSize(int step) {
        for (TextSizeFit* fit : holder_->getComponentsInChildren<TextSizeFit>(true)) fit->Apply(step);
    }

  private:
    Engine& engine_;
    SceneObject* holder_ = nullptr;
    Canvas* canvas_ = nullptr;
};

// How far a text runs out of its label, in canvas units; 0 when it fits.
float overflow(TextMeshLabel& label, const std::string& text) {
    // The text stays in the label afterwards; each measurement sets its own first.
    label.setText(text);
    const TextLayout& l = label.layout();
    Vec2 box = UIRect::of(label.object()).size();
    float over = std::max(l.height - box.y, 0.0f);
    // A wrapping label breaks a long line and grows in height instead, so width counts only for
    // one that does not wrap.
    if (!label.wrap()) over = std::max(over, l.width - box.x);
    // Up to half a unit is let pass as rounding: a text 40.3 high in a box of 40 gives 0, while
    // one 41 high gives 1.
    return over > 0.5f ? over : 0.0f;
}

// Laying out is the costly part, and most screen shapes give a label the
// same box: each label, text, box and font size is laid out once.
class OverflowMemo {
  public:
    // The box is read as it stands now, so the bench must already be laid out for the shape in
    // question. Labels are told apart by address, which means the memo is good only while the
    // bench and its labels exist.
    float operator()(TextMeshLabel& label, const std::string& text) {
        Vec2 box = UIRect::of(label.object()).size();
        Key key{&label, text, box.x, box.y, label.fontSize()};
        auto it = seen_.find(key);
        // The key is moved only on a miss, when the lookup is done with it. On a hit the label is
        // not touched and still holds whatever text was measured last.
        if (it == seen_.end()) it = seen_.emplace(std::move(key), overflow(label, text)).first;
        return it->second;
    }

  private:
    using Key = std::tuple<const TextMeshLabel*, std::string, float, float, float>;
    std::map<Key, float> seen_;
};

// Rounded up, so the message never names less than the real excess: 3.2 becomes 4.
std::string units(float v) {
    return std::to_string(static_cast<int>(std::ceil(v)));
}

}  // namespace

// Keeps the texts and types and drops their places. They come in the order in which collect meets
// them, and repeats stay in.
TemplateStory storyOf(const Template& tpl) {
    StoryData data;
    for (const auto& root : tpl.roots()) collect(root, tpl.file(), data);
    TemplateStory out;
    for (const ChoicePoint& cp : data.choicePoints)
        for (const Option& o : cp.options) out.options.push_back(o.text);
    for (const MiniGameUse& m : data.miniGames) out.miniGames.push_back(m.type);
    return out;
}

namespace {

bool holdsGameInit(const TemplateNode& node) {
    for (const auto& c : node.components)
        if (c.type && c.type->type == typeid(GameInit)) return true;
    // GameInit may come in through a nested template, so its roots are searched as well as the
    // node's own components and children.
    if (node.nested)
        for (const auto& root : node.nested->roots())
            if (holdsGameInit(root)) return true;
    return std::any_of(node.children.begin(), node.children.end(),
                       [](const TemplateNode& n) { return holdsGameInit(n); });
}

// GameInit loads build index 1 as the scene after the boot scene: a scene
// holding it anywhere but first would load itself, or a scene before it.
void checkBootScene(Engine& engine, const std::vector<LoadedTemplate>& templates,
                    const std::function<void(const std::string&)>& problem) {
    const auto& build = engine.scenes().buildList();
    // Starts at 1 because index 0 is the one place where GameInit may be. A listed scene that did
    // not load is not among `templates` and is passed over here; checkContent reports it.
    for (std::size_t i = 1; i < build.size(); ++i)
        for (const LoadedTemplate& t : templates)
            if (t.path == build[i] && std::any_of(t.tpl->roots().begin(), t.tpl->roots().end(),
                                                  [](const TemplateNode& n) { return holdsGameInit(n); }))
                problem(engine.resources().displayName("build.json") + ": /scenes/" + std::to_string(i) + ": '" +
                        build[i] + "' holds GameInit, which loads build index 1 as the scene after its own; " +
                        "list the boot scene first");
}

}  // namespace

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference. checkStory tries the shapes in this order, and an overflow is reported for the first
// one that shows it.
const std::vector<ScreenShape>& supportedScreenShapes() {
    static const std::vector<ScreenShape> shapes = {
        {"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:20", 1080, 2400}, {"3:4", 1536, 2048}, {"2:3", 1280, 1920},
    };
    return shapes;
}

// The lists in `data` cover all templates together, since a choice in one file is shown on a panel
// from another. Timelines are the exception and are checked one template at a time.
void checkStory(Engine& engine, const std::vector<LoadedTemplate>& templates, ContentReport& report) {
    ResourceStore& store = engine.resources();
    auto problem = [&](const std::string& text) { report.problems.push_back(text); };
    StoryData data;
    std::shared_ptr<const Template> choiceTpl, dialogueTpl;
    for (const LoadedTemplate& t : templates) {
        std::string file = store.displayName(t.path + ".json");
        for (const auto& root : t.tpl->roots()) collect(root, file, data);
        if (t.path == kChoicePanel) choiceTpl = t.tpl;
        if (t.path == kDialoguePanel) dialogueTpl = t.tpl;
    }

    for (const LoadedTemplate& t : templates)
        checkTimelines(store, *t.tpl, store.displayName(t.path + ".json"), problem);
    checkBootScene(engine, templates, problem);

    // Mini-games: each type used needs its template where the handler looks.
    for (const MiniGameUse& use : data.miniGames)
        for (const std::string& folder : data.miniGameFolders)
            if (!store.tryLoad(typeid(Template), folder + use.type).asset)
                problem(use.place.at() + ": the mini-game " + use.type + " has no template (looked for " +
                        store.displayName(folder + use.type + ".json") + ")");

    // Has to outlive `panel`, `kinds` and `fits`, which all point at objects under it.
    PanelBench bench(engine);
    // The choice panel: enough buttons, an image for each, options that fit.
    ChoicePanel* panel = nullptr;
    // The panel is required only when some template has choices. `panel` stays null when the
    // template is missing, is not placed, or has no ChoicePanel on the object that was placed, and
    // the choice checks are then skipped.
    if (!data.choicePoints.empty()) {
        if (!choiceTpl)
            problem(store.displayName(std::string(kChoicePanel) + ".json") +
                    ": missing; the levels show choices on it");
        else if (SceneObject* o = bench.place(*choiceTpl))
            panel = o->getComponent<ChoicePanel>();
    }
    if (panel) {
        std::string file = store.displayName(std::string(kChoicePanel) + ".json");
        if (panel->btn_images.size() < panel->choice_btns.size())
            problem(file + ": the choice panel has " + std::to_string(panel->choice_btns.size()) +
                    " buttons but only " + std::to_string(panel->btn_images.size()) +
                    " button images; it needs one per button");
        // Five options on a panel with four buttons are told here. The fit test below still
        // measures all five.
        for (const ChoicePoint& cp : data.choicePoints)
            if (cp.options.size() > panel->choice_btns.size())
                problem(cp.place.at() + ": " + std::to_string(cp.options.size()) + " options, but the choice panel (" +
                        file + ") has " + std::to_string(panel->choice_btns.size()) + " buttons");
    }

    // Bubbles by kind, from the dialogue panel.
    std::map<std::string, POPupTypeClass*> kinds;
    // Bubbles are looked up by the enum name of their popup type, which must match the
    // "dialogueType" text of the level data. If two have the same type, the later one is measured.
    if (!data.bubbles.empty()) {
        if (!dialogueTpl)
            problem(store.displayName(std::string(kDialoguePanel) + ".json") +
                    ": missing; the levels show bubbles in it");
        else if (SceneObject* o = bench.place(*dialogueTpl))
            for (POPupTypeClass* k : o->getComponentsInChildren<POPupTypeClass>(true))
                kinds[EnumClass::name(k->popup_type)] = k;
    }
    std::set<std::string> reported;  // a text that overflows on several shapes is told once
    OverflowMemo fits;
    // In every language the game ships, and the pseudo-language's longer texts.
    Localization& localization = engine.system<Localization>();
    // The engine belongs to the caller, so the language it had is put back at the end.
    const std::string languageBefore = localization.language();
    for (const std::string& language : checkedLanguages(engine)) {
        localization.setLanguage(language, false);
        // Asks for the text in whatever language is set at the moment of the call.
        auto shown = [&](const std::string& line, const std::string& source) {
            return localization.text({line, source, {}});
        };
        // Empty for the source language, which `tell` also uses to know which language it is in.
        const std::string in = language == Localization::kSource ? "" : " (" + language + ")";
        // The pseudo-language stands in for a longer translation at the usual
        // text size; the real languages fit at every size.
        const int steps = language == Localization::kPseudo ? 1 : ReadingComfort::kTextSizeSteps;
        for (int step = 0; step < steps; ++step) {
            // Comes before the layouts, so that the boxes measured below belong to this text size.
            bench.textSize(step);
            for (const ScreenShape& shape : supportedScreenShapes()) {
                bench.layout(shape);
                const std::string size = step == 0 ? "" : " at text size " + std::to_string(step);
                // A text another language leaves in English was told in English.
                auto tell = [&](const std::string& where, const std::string& what, float over, bool english) {
                    // The insert stands last so that only a real overflow takes the key. With the
                    // place and the language as key, the first size and shape that overflow are
                    // told, and later ones stay quiet.
                    if ((!in.empty() && english) || over <= 0 || !reported.insert(where + in).second) return;
                    problem(where + ": " + what + in + " runs " + units(over) + " units out of its label on a " +
                            shape.name + " screen (" + std::to_string(shape.width) + "x" +
                            std::to_string(shape.height) + ")" + size + "; shorten it or give the label more room");
                };
                // Options are shuffled onto the buttons: each must fit on every one.
                if (panel)
                    for (const ChoicePoint& cp : data.choicePoints)
                        for (const Option& option : cp.options) {
                            std::string text = shown(option.line, option.text);
                            float worst = 0;
                            // Each button's label is expected on its first child; an empty slot or
                            // a button without a label is passed over. If none has one, `worst`
                            // stays 0 and nothing is told.
                            for (const auto& b : panel->choice_btns) {
                                SceneObject* labelObject = b ? b->object().child(0) : nullptr;
                                auto* label = labelObject ? labelObject->getComponent<TextMeshLabel>() : nullptr;
                                if (label) worst = std::max(worst, fits(*label, text));
                            }
                            tell(option.place.at(), "the option \"" + text + "\"", worst, text == option.text);
                        }
                // Without the template `kinds` is empty, and every bubble would be reported as
                // having no kind on top of the one message that the panel is missing.
                if (!dialogueTpl) continue;
                for (const Bubble& b : data.bubbles) {
                    auto k = kinds.find(b.kind);
                    if (k == kinds.end()) {
                        // The key has no language in it: a missing kind is the same in all of
                        // them, so it is told once for the whole run.
                        if (reported.insert(b.place.at() + "/dialogueType").second)
                            problem(b.place.at() + "/dialogueType: the dialogue panel (" +
                                    store.displayName(std::string(kDialoguePanel) + ".json") + ") has no " + b.kind +
                                    " bubble");
                        continue;
                    }
                    std::string text = shown(b.textLine, b.text), speaker = shown(b.speakerLine, b.speaker);
                    // A bubble kind need not have both labels; the text or the name is measured
                    // only where there is a label for it.
                    if (TextMeshLabel* line = k->second->dialogueText.get())
                        tell(b.place.at() + "/speakerDialogue", "the line \"" + text + "\"", fits(*line, text),
                             text == b.text);
                    if (TextMeshLabel* name = k->second->speekerNameText.get())
                        tell(b.place.at() + "/speakerName", "the name \"" + speaker + "\"", fits(*name, speaker),
                             speaker == b.speaker);
                }
            }
        }
    }
    // The loops above have no early return. One added there would have to put the language back as
    // well.
    localization.setLanguage(languageBefore, false);
}
