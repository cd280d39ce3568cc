/*
 * Runs checkContent over the game's own content, over small folders written by hand, and over
 * copies of the game's content with chosen mistakes put in. For the last two, a test writes its
 * files first, then builds a new Engine whose contentDir is that folder, joins the reported
 * problems into one text and searches it for messages made of file, JSON place and mistake. Folder
 * names carry the process id so that runs side by side do not meet, and the folders are removed at
 * the end.
 */
#include <gmock/gmock.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/content_error.h"
#include "tests/support/engine_test.h"
#include "tools/content_check/content_checker.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ContentCheckTest : public testsupport::EngineTest {};

TEST_F(ContentCheckTest, EveryFileOfTheGamesContentPasses) {
    ContentReport report = checkContent(engine());
    // Guards against passing because hardly anything was looked at: with no files checked there
    // would be no problems either.
    EXPECT_GT(report.filesChecked, 40);
    for (const auto& p : report.problems) ADD_FAILURE() << p;
}

TEST(ContentCheckerTest, ReportsEachBadFileWithItsPlace) {
    fs::path dir = fs::temp_directory_path() / ("pl-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"Scenes", "Prefabs", "Data", "Sprites", "Misc"}) fs::create_directories(dir / sub);
    // The ofstream is a temporary that closes at the end of the statement, so each file is
    // complete before the next line runs. It makes no folders, hence the loop above.
    auto write = [&](const char* file, const char* text) { std::ofstream(dir / file) << text; };
    // Prefabs/Door is a template with a name and no objects list, yet it is listed here as a
    // scene; that is one of the expected problems.
    write("build.json", R"({"scenes": ["Scenes/Main", "Prefabs/Door"]})");
    write("Scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    write("Prefabs/Door.json", R"({"name": "Door"})");
    write("Data/Prices.json", R"({"asset": "NoSuchRecord", "fields": {}})");
    write("Sprites/dot.json", R"({"size": [10, 10], "shapes": [{"circle": [5, 5]}]})");
    write("Misc/notes.txt", "hello");
    // Unlike notes.txt, this file must not be reported, which the README check at the end looks
    // for.
    write("Sprites/README.md", "left alone");
    auto log = std::make_shared<RecordingLogSink>();
    EngineConfig c = testsupport::testConfig(log);
    c.contentDir = dir.string();
    Engine e(std::move(c));
    ContentReport report = checkContent(e);
    std::string all;
    for (const auto& p : report.problems) all += p + "\n";
    EXPECT_THAT(all,
                testing::HasSubstr("Scenes/Main.json: /objects/0/components/0/type: unknown component type 'Nope'"));
    EXPECT_THAT(all, testing::HasSubstr("Data/Prices.json: /asset: there is no record type named 'NoSuchRecord'"));
    EXPECT_THAT(all, testing::HasSubstr("Sprites/dot.json: /shapes/0/circle"));
    EXPECT_THAT(all, testing::HasSubstr("Misc/notes.txt: not a kind of content file"));
    EXPECT_THAT(all, testing::HasSubstr("Prefabs/Door.json: listed as a scene in build.json, but it is a template"));
    EXPECT_THAT(all, testing::Not(testing::HasSubstr("README")));
    fs::remove_all(dir);
}

// A content folder of its own for one test, removed afterwards.
class ContentFolder {
  public:
    // The test's name is added to the process id, so tests in one process get folders of their
    // own. current_test_info() is null outside a running test, so create this only inside one. The
    // folder starts empty even if an earlier run left one behind.
    ContentFolder()
        : dir_(fs::temp_directory_path() / ("pl-content-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // remove_all deletes symbolic links without following them, so a folder with a link loop goes
    // away too.
    ~ContentFolder() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    // The path is relative to the folder and may be nested; missing parent folders are made first,
    // since an ofstream cannot create them.
    void write(const fs::path& file, const std::string& text) const {
        fs::create_directories((dir_ / file).parent_path());
        std::ofstream(dir_ / file) << text;
    }
    // Takes the folder to check, which may lie below dir(), as linked does in the test with links.
    // A new engine per call means that files changed between two checks are read again.
    ContentReport check(const fs::path& contentDir) const {
        EngineConfig c = testsupport::testConfig(std::make_shared<RecordingLogSink>());
        c.contentDir = contentDir.string();
        Engine e(std::move(c));
        return checkContent(e);
    }

  private:
    fs::path dir_;
};

std::string joined(const ContentReport& r) {
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    return all;
}

TEST(ContentCheckerTest, AGarbledBuildFileIsAProblem) {
    ContentFolder f;
    f.write("Scenes/Main.json", R"({"objects": [{"name": "A"}]})");
    // The first text lacks its closing brace, the second holds a number too large for a double,
    // and the third is valid JSON with a string where a list belongs.
    for (const char* build : {R"({"scenes": ["Scenes/Main"])", R"({"scenes": ["Scenes/Main"], "x": 1e999})",
                              R"({"scenes": "Scenes/Main"})"}) {
        SCOPED_TRACE(build);
        f.write("build.json", build);
        ContentReport r = f.check(f.dir());
        EXPECT_FALSE(r.ok());
        EXPECT_THAT(joined(r), testing::HasSubstr("build.json: /"));
    }
}

TEST(ContentCheckerTest, NumbersBeyondADoubleAreProblemsNotCrashes) {
    ContentFolder f;
    f.write("build.json", R"({"scenes": ["Scenes/Main"]})");
    // 1e999 and -1e400 are beyond the largest double, about 1.8e308, so parsing itself fails. The
    // problem is therefore placed at the root, /, and not at /objects/0/position.
    f.write("Scenes/Main.json", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
    f.write("Data/Prices.json", R"({"asset": "Prices", "fields": {"cost": -1e400}})");
    ContentReport r = f.check(f.dir());
    std::string all = joined(r);
    EXPECT_THAT(all, testing::HasSubstr("Scenes/Main.json: /: not valid JSON"));
    EXPECT_THAT(all, testing::HasSubstr("Data/Prices.json: /: not valid JSON"));
}

TEST(ContentCheckerTest, AFolderMadeOfLinksIsCheckedLikeTheFilesItLinksTo) {
    ContentFolder f;
    f.write("real/Scenes/Main.json", R"({"objects": [{"name": "A"}]})");
    f.write("real/Prefabs/Door.json", R"({"name": "Door"})");
    f.write("real/build.json", R"({"scenes": ["Scenes/Main"]})");
    fs::create_directories(f.dir() / "linked");
    fs::create_directory_symlink(f.dir() / "real/Scenes", f.dir() / "linked/Scenes");  // a linked folder
    fs::create_directories(f.dir() / "linked/Prefabs");
    fs::create_symlink(f.dir() / "real/Prefabs/Door.json", f.dir() / "linked/Prefabs/Door.json");  // a linked file
    fs::create_symlink(f.dir() / "real/build.json", f.dir() / "linked/build.json");
    // Points from inside linked to linked itself: followed blindly, the path
    // Prefabs/Loop/Prefabs/Loop would go on without end. The checker must report it and still
    // check the rest.
    fs::create_directory_symlink(f.dir() / "linked", f.dir() / "linked/Prefabs/Loop");  // leads back up
    ContentReport r = f.check(f.dir() / "linked");
    std::string all = joined(r);
    EXPECT_THAT(all, testing::Not(testing::HasSubstr("not a kind of content file")));
    EXPECT_THAT(all, testing::HasSubstr("a link to a folder above it"));
    EXPECT_GE(r.filesChecked, 3);
    // The same folder without the loop passes.
    fs::remove(f.dir() / "linked/Prefabs/Loop");
    // The call above removed the link, not the folder it pointed to, so the same files are checked
    // again.
    ContentReport clean = f.check(f.dir() / "linked");
    EXPECT_TRUE(clean.ok()) << joined(clean);
}

}  // namespace

namespace {

// The game's own content, copied so that a test can spoil it.
class StoryCheckTest : public testing::Test {
  protected:
    // fs::copy is not told to overwrite, so a file left at the same path would be an error; the
    // folder is cleared first. Tests of this fixture in one process use the same path one after
    // another.
    StoryCheckTest() {
        dir = fs::temp_directory_path() / ("pl-story-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(PL_TEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    }
    ~StoryCheckTest() override { fs::remove_all(dir); }

    Json read(const std::string& file) { return Json::parse(std::ifstream(dir / file)); }
    void write(const std::string& file, const Json& j) { std::ofstream(dir / file) << j.dump(1); }
    // The level at `index` of the level manager's list.
    std::string levelFile(std::size_t index = 0) {
        // Takes the first levels list long enough for index, so a shorter list met earlier is
        // passed over. Entries carry no extension, which is added at the end. If no list fits, the
        // result is only ".json" and reading it fails.
        std::string found;
        Json scene = read("Scenes/GamePlay.json");
        visit(scene, [&](Json& j) {
            if (found.empty() && j.contains("levels") && j["levels"].is_array() && index < j["levels"].size())
                found = j["levels"][index].get<std::string>();
        });
        return found + ".json";
    }
    // Calls `f` on the first object inside the file's JSON for which `pick`
    // holds, writes the file back, and says whether there was one.
    template <class Pick, class F>
    bool spoil(const std::string& file, const Pick& pick, const F& f) {
        // pick is called on objects of all shapes until it matches, so it must cope with missing
        // keys. Once done is set, the walk goes on without effect. A false result leaves the file
        // untouched, and the tests assert on it to notice when the content no longer has a
        // suitable place.
        Json j = read(file);
        bool done = false;
        visit(j, [&](Json& o) {
            if (!done && pick(o)) {
                f(o);
                done = true;
            }
        });
        if (done) write(file, j);
        return done;
    }
    // Calls `f` on every JSON object inside `j`, depth first.
    template <class F>
    static void visit(Json& j, const F& f) {
        // f sees an object before its children, so the walk also enters what f has just added. The
        // kind of j is tested again after the call, so it does not matter if f has changed it.
        if (j.is_object()) f(j);
        if (j.is_object() || j.is_array())
            for (auto& v : j) visit(v, f);
    }
    // Loads the folder anew on each call, so write all changes before calling it.
    std::string problems() {
        auto log = std::make_shared<RecordingLogSink>();
        EngineConfig c = testsupport::testConfig(log);
        c.contentDir = dir.string();
        Engine e(std::move(c));
        std::string all;
        for (const auto& p : checkContent(e).problems) all += p + "\n";
        return all;
    }
    fs::path dir;
};

TEST_F(StoryCheckTest, ChoicePointsMiniGamesAndTextsThatTheGameCannotShowAreNamedWithTheirPlace) {
    std::string level = levelFile();
    Json tpl = read(level);
    bool choiceDone = false, bubbleDone = false;
    visit(tpl, [&](Json& j) {
        // Only the first suitable object is spoiled; the flags stop later ones. Four options are
        // added so that there are more options than buttons, each with a text too wide for its
        // label and a mini-game whose template is removed below.
        if (!choiceDone && j.contains("choices") && j["choices"].is_array()) {
            for (int i = 0; i < 4; ++i)
                j["choices"].push_back(
                    {{"choiceText", "An option far too long to ever fit on one of the buttons, whichever"},
                     {"minigame", "FindKey_MINIGAME"}});
            choiceDone = true;
        }
        if (!bubbleDone && j.contains("speakerDialogue") && j.value("dialogueType", "none") != "none") {
            j["speakerDialogue"] = std::string(400, 'o');
            bubbleDone = true;
        }
    });
    ASSERT_TRUE(choiceDone && bubbleDone) << level << " has no choice point or no bubble to spoil";
    write(level, tpl);
    // A timeline the level plays: a track for an object it lacks, a signal it does not bind.
    std::string timeline;
    // visit() hands out objects only, while a timeline is named by a plain string, hence a walk of
    // its own. It is a std::function because a lambda declared with auto cannot refer to itself.
    // rfind with position 0 matches only at the start of the text.
    std::function<void(const Json&)> findTimeline = [&](const Json& j) {
        if (j.is_string() && timeline.empty() && j.get<std::string>().rfind("Timelines/", 0) == 0) timeline = j;
        if (j.is_structured())
            for (const auto& v : j) findTimeline(v);
    };
    findTimeline(tpl);
    ASSERT_FALSE(timeline.empty()) << level << " plays no timeline";
    Json clip = read(timeline + ".json");
    // The track has one active entry, [0, 1], for an object the level does not have; the marker at
    // 0.5 comes back in the message as 0.500 s.
    clip["tracks"].push_back({{"object", "Nobody"}, {"active", Json::array({Json::array({0, 1})})}});
    clip["markers"].push_back(Json::array({0.5, "noSuchSignal"}));
    write(timeline + ".json", clip);
    Json panel = read("Prefabs/UI/ChoicePanel.json");
    // With btn_images emptied, the panel gets a problem of its own beside the level's count of
    // options against buttons.
    visit(panel, [](Json& j) {
        if (j.value("type", "") == "ChoicePanel") j["fields"]["btn_images"] = Json::array();
    });
    write("Prefabs/UI/ChoicePanel.json", panel);
    // The folder the handler looks in, without the key game.
    fs::remove(dir / "Prefabs/MiniGames/FindKey_MINIGAME.json");

    std::string all = problems();
    // Component numbers are matched as [0-9]+, so the test still holds when components move within
    // the level.
    EXPECT_THAT(all, testing::ContainsRegex(level + ": /components/[0-9]+/fields/.*/minigame: the mini-game "
                                                    "FindKey_MINIGAME has no template"));
    EXPECT_THAT(all, testing::ContainsRegex(level + ": /components/[0-9]+/fields/[a-zA-Z_]+: [0-9]+ options, but the "
                                                    "choice panel .* has [0-9]+ buttons"));
    EXPECT_THAT(all, testing::HasSubstr("Prefabs/UI/ChoicePanel.json: the choice panel has"));
    EXPECT_THAT(all,
                testing::ContainsRegex(level + ": .*/choiceText: the option \"An option far too long.*\" runs [0-9]+ "
                                               "units out of its label on a 9:16 screen"));
    EXPECT_THAT(all, testing::ContainsRegex(level + ": .*/speakerDialogue: the line \"ooo.*\" runs [0-9]+ units out"));
    EXPECT_THAT(all, testing::HasSubstr(timeline + " animates 'Nobody'"));
    EXPECT_THAT(all, testing::HasSubstr(timeline + " signals 'noSuchSignal' at 0.500 s, which no binding"));
}

TEST_F(StoryCheckTest, LanguageTablesThatDoNotMatchTheContentOrTheFontAreNamedWithTheirEntry) {
    // Each edit breaks a different rule, so one check must report five separate problems; a sixth
    // comes from the level edited below.
    Json es = read("Languages/es.json");
    es.erase("level1.ask_ana");                    // missing
    es["complete.level"] = "Nivel";                // lost its placeholder
    es["level1.shoo_it_away"] = "Ahuyentarlo 猫";  // a character no font has
    es["level1.share_your_bread"] = "";            // empty
    es["level9.gone"] = "Ya no está";              // a line the content no longer has
    write("Languages/es.json", es);
    std::string level = levelFile();
    Json tpl = read(level);
    bool unbound = false;
    visit(tpl, [&](Json& j) {
        // erase returns the number of keys removed, so 1 proves that the line id was there. The
        // text itself stays, and that is the problem: a text with no id to find its translation
        // by.
        if (!unbound && j.contains("speakerDialogue_line")) unbound = j.erase("speakerDialogue_line") == 1;
    });
    ASSERT_TRUE(unbound);
    write(level, tpl);

    std::string all = problems();
    EXPECT_THAT(all, testing::HasSubstr("Languages/es.json: no entry for the line level1.ask_ana (\"Ask Ana\", "));
    EXPECT_THAT(all,
                testing::HasSubstr("Languages/es.json: /complete.level: \"Nivel\" does not keep the placeholders and "
                                   "tags of \"Level {0}\" ({0})"));
    EXPECT_THAT(all,
                testing::HasSubstr("Languages/es.json: /level1.shoo_it_away: the character '猫' (U+732B) is not in "
                                   "Fonts/DejaVuSans"));
    EXPECT_THAT(all, testing::HasSubstr("Languages/es.json: /level1.share_your_bread: empty"));
    EXPECT_THAT(all, testing::HasSubstr("Languages/es.json: /level9.gone: no text of the content has this line id"));
    EXPECT_THAT(all, testing::ContainsRegex(level + ": .*/speakerDialogue: the text \".*\" has no line id beside it"));
}

// A bubble's line that fits as authored but not once the player's text size
// grows its font: the line's growth taken away from the dialogue template.
TEST_F(StoryCheckTest, ALineThatOutgrowsItsBubbleAtALargerTextSizeIsNamed) {
    Json tpl = read("Prefabs/UI/Dialoguepopup.json");
    int lines = 0;
    visit(tpl, [&](Json& j) {
        if (j.value("name", "") != "Line" || !j.contains("components")) return;
        for (Json& c : j["components"])
            if (c.value("type", "") == "TextSizeFit") {
                c["fields"] = Json::object();
                ++lines;
            }
    });
    // Four lines carry the component; a bubble added to the template with such a line changes this
    // number.
    ASSERT_EQ(lines, 4) << "each bubble's line grows with the text size";
    write("Prefabs/UI/Dialoguepopup.json", tpl);
    // The message must name text size 1 or 2 and not 0, the size at which the line fits as
    // authored.
    EXPECT_THAT(problems(), testing::ContainsRegex(": .*/speakerDialogue: the line \".*\" runs [0-9]+ units out of its "
                                                   "label on a [0-9:.]+ screen \\([0-9x]+\\) at text size [12];"));
}

// One mistake in each of five levels, each the kind that stops a template
// loading: the checker names every one with its file and JSON place.
TEST_F(StoryCheckTest, ALevelThatCannotLoadIsNamedWithThePlaceOfItsMistake) {
    std::vector<std::string> levels;
    // Starts at 1, so levels[0] is the second level in the list and the first stays as it was.
    // Each file gets one mistake, as a template that stops loading at the first would not show a
    // second.
    for (std::size_t i = 1; i < 6; ++i) levels.push_back(levelFile(i));
    ASSERT_TRUE(spoil(
        levels[0], [](const Json& o) { return o.contains("method") && o.contains("component"); },
        [](Json& o) { o["method"] = "noSuchMethod"; }))
        << levels[0] << " binds no signal";
    ASSERT_TRUE(spoil(
        levels[1], [](const Json& o) { return o.value("type", "") == "SpriteRenderer"; },
        [](Json& o) { o["fields"]["glow"] = 1; }));
    ASSERT_TRUE(spoil(
        levels[2], [](const Json& o) { return o.value("dialogueType", "none") != "none"; },
        [](Json& o) { o["dialogueType"] = "sideways_bubble"; }));
    ASSERT_TRUE(spoil(
        levels[3], [](const Json& o) { return o.contains("screenPos"); },
        [](Json& o) {
            // The doubled braces make an object with the key ref; a single pair would make a list
            // of two strings.
            o["screenPos"] = {{"ref", "NoSuchAnchor"}};
        }));
    ASSERT_TRUE(spoil(
        levels[4], [](const Json& o) { return o.contains("playableClip"); },
        [](Json& o) { o["playableClip"] = "Timelines/Nowhere/clip"; }));

    std::string all = problems();
    // Matches the JSON place of a component's field at any depth, such as
    // /children/2/children/0/components/1/fields/. The leading objects part, as in a scene file,
    // is optional.
    const std::string place = ": /(objects/[0-9]+/)?(children/[0-9]+/)*components/[0-9]+/fields/";
    EXPECT_THAT(all, testing::ContainsRegex(levels[0] + place +
                                            "bindings/[0-9]+/actions/0/method: '[A-Za-z_0-9]+' has "
                                            "no callable method 'noSuchMethod'"));
    EXPECT_THAT(all, testing::ContainsRegex(levels[1] + place + "glow: unknown field 'glow' of SpriteRenderer"));
    EXPECT_THAT(all, testing::ContainsRegex(levels[2] + place +
                                            ".*/dialogueType: expected one of the names .*, found "
                                            "the text \"sideways_bubble\""));
    EXPECT_THAT(all, testing::ContainsRegex(levels[3] + place + ".*/screenPos: no object has the id 'NoSuchAnchor'"));
    EXPECT_THAT(all, testing::ContainsRegex(levels[4] + place +
                                            ".*/playableClip: there is no timeline "
                                            "'Timelines/Nowhere/clip'"));
}

// The text in what becomes part of the test's name and so may hold only letters and digits. spoil
// changes the parsed file in place, and problem is the text that must then appear.
struct LanguageMistake {
    const char* what;
    const char* file;
    std::function<void(Json&)> spoil;
    const char* problem;
};

class LanguageMistakeTest : public StoryCheckTest, public testing::WithParamInterface<LanguageMistake> {};

// A value of the wrong type anywhere in the language files is a problem
// naming the file and its place, never an exception out of the checker.
TEST_P(LanguageMistakeTest, IsNamedWithItsFileAndPlace) {
    Json j = read(GetParam().file);
    GetParam().spoil(j);
    write(GetParam().file, j);
    EXPECT_THAT(problems(), testing::HasSubstr(GetParam().problem));
}

// The cases go from a single value to the whole file. The last one replaces the root itself, which
// works because spoil gets a reference to it.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageMistakeTest,
    testing::Values(
        LanguageMistake{"numberAsName", "Languages/languages.json", [](Json& j) { j["languages"][1]["name"] = 7; },
                        "Languages/languages.json: /languages/1/name: expected the language's name as its speakers "
                        "write it, found the number 7; left out"},
        LanguageMistake{"numberAsCode", "Languages/languages.json", [](Json& j) { j["languages"][1]["code"] = 34; },
                        "Languages/languages.json: /languages/1/code: expected a language code such as \"es\""},
        LanguageMistake{
            "objectAsEntry", "Languages/languages.json", [](Json& j) { j["languages"][0] = Json::array(); },
            "Languages/languages.json: /languages/0: expected {\"code\": ..., \"name\": ...}, found a list []"},
        LanguageMistake{"numberInATable", "Languages/es.json", [](Json& j) { j["complete.level"] = 4; },
                        "Languages/es.json: /complete.level: expected a text, found the number 4"},
        LanguageMistake{"tableNotAnObject", "Languages/es.json", [](Json& j) { j = Json::array({"Nivel"}); },
                        "Languages/es.json: /: expected one JSON object, line id -> text, found a list"}),
    [](const auto& p) { return std::string(p.param.what); });

// A level manager in a level, listing that level: while the level is made
// ready with the gameplay scene, it would ask for itself again.
TEST_F(StoryCheckTest, ALevelThatMakesItselfReadyIsNamedWithThePlaceOfItsEntry) {
    const std::string first = levelFile(0), second = levelFile(1), third = levelFile(2);
    // Builds a child object with one LevelManager that lists the given levels, named without
    // extension as in the game's own list.
    auto manager = [](const std::vector<std::string>& levels) {
        return Json{{"name", "Again"},
                    {"components",
                     Json::array({Json{{"type", "LevelManager"}, {"fields", {{"levelData", {{"levels", levels}}}}}}})}};
    };
    // Cuts the five characters of .json, which levelFile() adds and the lists do not have.
    auto strip = [](const std::string& file) { return file.substr(0, file.size() - 5); };
    Json one = read(first);
    // If the level has no children yet, [] makes a null there and push_back turns it into a list.
    one["children"].push_back(manager({strip(first)}));
    write(first, one);
    // Two that lead to each other.
    Json two = read(second);
    two["children"].push_back(manager({strip(third)}));
    write(second, two);
    Json three = read(third);
    three["children"].push_back(manager({strip(first), strip(second)}));
    write(third, three);

    std::string all = problems();
    // The levels now lead as follows: first to itself, second to third, third to first and second.
    // Entry 0 of second and entry 1 of third thus close one loop between them, while entry 0 of
    // third only leads to a loop it is not part of. The number after this place is the entry's
    // index in its list.
    const std::string place = ": /children/[0-9]+/components/0/fields/levelData/levels/";
    EXPECT_THAT(all, testing::ContainsRegex(first + place + "0: makes " + strip(first) + " ready as part of making " +
                                            strip(first) + " ready, which leads back to it \\(" + strip(first) +
                                            " -> " + strip(first) + "\\)"));
    EXPECT_THAT(all, testing::ContainsRegex(second + place + "0: makes " + strip(third) + " ready as part of making " +
                                            strip(second) + " ready.*\\(" + strip(second) + " -> " + strip(third) +
                                            " -> " + strip(second) + "\\)"));
    EXPECT_THAT(all, testing::ContainsRegex(third + place + "1: makes " + strip(second) + " ready"));
    // Level 3 listing Level 1 leads nowhere back: Level 1's loop is its own.
    EXPECT_THAT(all, testing::Not(testing::ContainsRegex(third + place + "0:")));
}

// Numbers of the right kind but far out of their range: accepted, they would
// make a level that never ends or a label of a kilometre. Each is named with
// its file, its place and the range.
TEST_F(StoryCheckTest, DurationsAndSizesOutOfTheirRangeAreNamedWithTheirPlace) {
    const std::string level = levelFile(1), timeline = "Timelines/Level_6/bye_dance.json";
    Json clip = read(timeline);
    // Finite and of the right type, so it parses; it takes the range check, 0 to 600, to refuse
    // it.
    clip["duration"] = 1e12;
    write(timeline, clip);
    ASSERT_TRUE(spoil(
        level, [](const Json& o) { return o.contains("dialogueDelay"); }, [](Json& o) { o["dialogueDelay"] = 1e12; }));
    ASSERT_TRUE(spoil(
        "Prefabs/UI/ChoicePanel.json", [](const Json& o) { return o.contains("fontSize"); },
        [](Json& o) { o["fontSize"] = 1e30; }));
    ASSERT_TRUE(spoil(
        "Prefabs/UI/GeneralPopup.json", [](const Json& o) { return o.contains("sizeDelta"); },
        [](Json& o) {
            // A list of two numbers, the first beyond 100000; the message speaks of the list as a
            // whole.
            o["sizeDelta"] = {1e9, 10};
        }));
    ASSERT_TRUE(spoil(
        "Scenes/GamePlay.json", [](const Json& o) { return o.contains("orthographicSize"); },
        [](Json& o) { o["orthographicSize"] = 0; }));

    std::string all = problems();
    EXPECT_THAT(all, testing::HasSubstr(timeline + ": /duration: expected the duration in seconds, from 0 to 600, "
                                                   "found the number 1000000000000"));
    EXPECT_THAT(all,
                testing::ContainsRegex(level + ": /.*/dialogueDelay: expected a duration in seconds from 0 to 600, "
                                               "found the number 1000000000000"));
    // 1e12 is printed in full but 1e30 as 1e+30, and the plus is escaped because it is a regex
    // operator.
    EXPECT_THAT(all, testing::ContainsRegex("Prefabs/UI/ChoicePanel.json: /.*/fontSize: expected a font size from 1 to "
                                            "1000, found the number 1e\\+30"));
    EXPECT_THAT(all, testing::ContainsRegex("Prefabs/UI/GeneralPopup.json: /.*/sizeDelta: expected numbers, each a "
                                            "length from -100000 to 100000, found a list"));
    EXPECT_THAT(all, testing::ContainsRegex("Scenes/GamePlay.json: /.*/orthographicSize: expected a size from 0.001 "
                                            "to 100000, found the number 0"));
}

// GameInit loads build index 1 as the scene after the boot scene: the boot
// scene twice, or anywhere but first, would load it again and again.
TEST_F(StoryCheckTest, ABuildListThatWouldLoadTheBootSceneAgainIsNamed) {
    Json build = read("build.json");
    // In the first list the boot scene stands at 0 and 1, so the repeat is named; in the second it
    // appears once but at 1, the very index GameInit loads.
    const std::pair<Json, std::string> cases[] = {
        {Json::array({"Scenes/Boot", "Scenes/Boot", "Scenes/Loading", "Scenes/GamePlay"}),
         "build.json: /scenes/1: 'Scenes/Boot' is listed a second time (first at /scenes/0)"},
        {Json::array({"Scenes/Loading", "Scenes/Boot", "Scenes/GamePlay"}),
         "build.json: /scenes/1: 'Scenes/Boot' holds GameInit, which loads build index 1 as the scene after its own; "
         "list the boot scene first"}};
    for (const auto& [scenes, problem] : cases) {
        build["scenes"] = scenes;
        write("build.json", build);
        const std::string all = problems();
        EXPECT_THAT(all, testing::HasSubstr(problem));
        // Each problem ends in one newline, so a count of 1 means that the mistake is told once
        // and brings no others with it.
        EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1) << all;
    }
}

}  // namespace
