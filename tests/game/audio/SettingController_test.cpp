// The settings panel as the gameplay scene carries it (with the audio
// manager, the music and the ambient loop), driven by taps.

#include <gmock/gmock.h>

#include "engine/audio/audio_system.h"
#include "engine/content/resources.h"
#include "engine/services/services.h"
#include "engine/storage/preferences.h"
#include "engine/ui/text_mesh_label.h"
#include "engine/ui/ui_input_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackGroundMusic.h"
#include "game/audio/LoopSFXController.h"
#include "game/audio/SettingController.h"
#include "game/shared/ReadingComfort.h"
#include "tests/game/support/game_test.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// The store outlives the engine: restart() drops the running engine, starts another on the same
// store and rebuilds the panel in it. The pointers below lead into the engine of the moment, so
// references taken from part() or openBubble() before a restart must not be used after it.
class SettingsPanelTest : public testsupport::GameTestBase {
  protected:
    SettingsPanelTest() { restart(); }

    // A new run of the game on the same stored preferences.
    void restart(int defaultStatus = 0) {
        EngineConfig c = testsupport::testConfig(log_);
        c.preferences = std::make_unique<MemoryPreferenceBackend>(store);
        restartEngine(std::move(c));
        // The recorders belong to the new engine, so they are fetched again each time, and before
        // build(), whose first frame starts the music and the ambience.
        audioRecorder = &engine().system<AudioSystem>().useBackend<AudioRecorder>();
        auto recorders = Services::of(engine()).useRecorders();
        hapticsRecorder = &recorders.haptics;
        build(defaultStatus);
    }
    void build(int defaultStatus = 0) {
        engine().createObject("EventSystem").addComponent<UIInputDispatcher>();
        auto tpl = engine().resources().loadTemplate("Prefabs/Audio/AudioAndSettings");
        ASSERT_TRUE(tpl) << testing::PrintToString(log().texts());
        root = engine().resources().instantiate(*tpl);
        settings = root->getComponent<SettingController>();
        // Set before the step() below: the settings use it on their first frame, when a preference
        // has no stored value.
        settings->defaultStatus = defaultStatus;
        music = root->getComponent<BackGroundMusic>();
        ambient = root->findChild("AmbientLoop")->getComponent<LoopSFXController>();
        step();
    }

    // Throws instead of returning null, so a renamed object in the prefab fails the test with its
    // path. Inactive objects are found too, which the checks on the closed panel rely on.
    SceneObject& part(const std::string& path) {
        SceneObject* o = root->findChild("SettingsCanvas/" + path);
        if (!o) throw std::runtime_error("no " + path + " in the settings");
        return *o;
    }
    SceneObject& switchOf(const std::string& row) { return part("SettingPanel/Card/" + row + "Row/Switch"); }
    // "on" or "off": the image the switch shows.
    std::string image(const std::string& row) {
        bool on = switchOf(row).findChild("On")->activeSelf(), off = switchOf(row).findChild("Off")->activeSelf();
        return on && !off ? "on" : off && !on ? "off" : "both or none";
    }
    // Taps and waits for the press effect (0.2 s) to finish.
    void press(SceneObject& button) {
        tap(button);
        // Fourteen steps reach 0.2 s only while a step lasts at least about 0.0143 s; with shorter
        // frames this count must grow.
        step(14);
    }
    // Opens the panel and lets its card grow in (0.3 s).
    void openPanel() {
        // With sounds and haptics on, this alone records one click and one LightImpact, which the
        // counts in the tests include unless they clear the recorders.
        press(part("SettingButton"));
        step(18);
    }
    SceneObject& textSizeStep(int k) {
        return part("SettingPanel/Card/TextSizeRow/Steps/Step" + std::to_string(k + 1));
    }
    // The one step whose button is marked, or -1.
    int markedStep() {
        // The first mark found stores its index; a second turns it into -2, which no later mark
        // can change. Marks on steps 0 and 2 give 0, then -2, and so -1.
        int marked = -1;
        for (int k = 0; k < ReadingComfort::kTextSizeSteps; ++k)
            if (textSizeStep(k).findChild("Mark")->activeSelf()) marked = marked == -1 ? k : -2;
        return marked < 0 ? -1 : marked;
    }
    bool musicPlaying() const { return music->backgroundMusic && music->backgroundMusic->isPlaying(); }
    bool ambiencePlaying() const { return ambient->audioSource && ambient->audioSource->isPlaying(); }
    std::vector<std::string> clicks() const {
        std::vector<std::string> out;
        for (const auto& s : sounds())
            if (s.find("ButtonClick") != std::string::npos) out.push_back(s);
        return out;
    }

    // Shared with the backend of each engine in turn, so what one run wrote is there for the next.
    std::shared_ptr<MemoryPreferenceBackend::Shared> store = std::make_shared<MemoryPreferenceBackend::Shared>();
    SceneObject* root = nullptr;
    SettingController* settings = nullptr;
    BackGroundMusic* music = nullptr;
    LoopSFXController* ambient = nullptr;
};

TEST_F(SettingsPanelTest, AFreshInstallStoresEverySwitchOnAndPlaysTheMusicAndTheAmbience) {
    // The fallback -1 tells a stored 0, which means on, from a key that was never written.
    EXPECT_EQ(Prefs::getInt("SFX", -1), 0);
    EXPECT_EQ(Prefs::getInt("Music", -1), 0);
    EXPECT_EQ(Prefs::getInt("Haptic", -1), 0);
    for (const char* row : {"Sound", "Music", "Vibration"}) EXPECT_EQ(image(row), "on") << row;
    EXPECT_FALSE(part("SettingPanel").activeSelf());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(music->backgroundMusic->clip.path(), "Sounds/BackgroundMusic_default");
    EXPECT_EQ(music->backgroundMusic->volume, 0.5f);
    EXPECT_TRUE(ambiencePlaying());
}

TEST_F(SettingsPanelTest, TheButtonOpensThePanelAndDoneClosesItAnimatingTheButton) {
    openPanel();
    EXPECT_TRUE(part("SettingPanel").activeSelf());
    EXPECT_FALSE(part("SettingButton/Gear").activeSelf());
    EXPECT_TRUE(part("SettingButton/Cross").activeSelf());
    EXPECT_THAT(clicks(), ElementsAre("Sounds/SFX_ButtonClick one-shot volume=1.00"));
    EXPECT_THAT(haptics(), ElementsAre(HapticKind::LightImpact));

    // This is tap() and not press(), to look while the effect is still running: the settings
    // button grows, not the Done button that was hit. The panel is checked as hidden once the 14
    // steps are over.
    tap(part("SettingPanel/Card/CloseButton"));
    EXPECT_GT(part("SettingButton").transform().localScale().x, 1.05f);  // the settings button swells
    EXPECT_EQ(part("SettingPanel/Card/CloseButton").transform().localScale().x, 1.0f);
    step(14);
    EXPECT_FALSE(part("SettingPanel").activeSelf());
    EXPECT_TRUE(part("SettingButton/Gear").activeSelf());
    EXPECT_EQ(clicks().size(), 2u);
}

// The four flags describe the moment after the press that turns the switch off. The new state
// already governs that press's own feedback: Sound is not heard going off and Vibration is not
// felt.
struct SwitchCase {
    const char* row;
    const char* key;
    bool clickHeard, hapticFelt, musicAfter, ambienceAfter;
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwitchCase; a failure then names the row instead of printing bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.row;
}

class SwitchTest : public SettingsPanelTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, TurningOffStoresItShowsItAndSilencesItsPartAndTurningOnRestoresIt) {
    const SwitchCase& c = GetParam();
    openPanel();
    // Opening the panel clicked and gave a haptic; with both recorders emptied, the counts below
    // belong to the one press.
    audioRecorder->clear();
    hapticsRecorder->clear();
    press(switchOf(c.row));
    EXPECT_EQ(Prefs::getInt(c.key), 1);
    EXPECT_EQ(image(c.row), "off");
    EXPECT_EQ(clicks().size(), c.clickHeard ? 1u : 0u);
    EXPECT_EQ(haptics().size(), c.hapticFelt ? 1u : 0u);
    EXPECT_EQ(musicPlaying(), c.musicAfter);
    EXPECT_EQ(ambiencePlaying(), c.ambienceAfter);
    EXPECT_EQ(log().count("hapticClicked"), std::string(c.logged).empty() ? 0 : 1);

    press(switchOf(c.row));
    EXPECT_EQ(Prefs::getInt(c.key), 0);
    EXPECT_EQ(image(c.row), "on");
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(ambiencePlaying());
    // For Vibration the first press recorded nothing, so this entry can only come from the press
    // that turned haptics on again.
    EXPECT_THAT(haptics().back(), HapticKind::LightImpact);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest,
                         testing::Values(
                             // Switching sounds off is silent but still felt; the ambience pauses.
                             SwitchCase{"Sound", "SFX", false, true, true, false, ""},
                             // The music stops; the click is a sound, so it is heard.
                             SwitchCase{"Music", "Music", true, true, false, true, ""},
                             // No tap is felt once haptics are off.
                             SwitchCase{"Vibration", "Haptic", true, false, true, true, "hapticClicked"}));

TEST_F(SettingsPanelTest, TheSwitchesAndTheirImagesSurviveARestart) {
    openPanel();
    press(switchOf("Sound"));
    press(switchOf("Music"));
    step();  // the store is written at the end of a frame
    restart();
    EXPECT_EQ(image("Sound"), "off");
    EXPECT_EQ(image("Music"), "off");
    EXPECT_EQ(image("Vibration"), "on");
    EXPECT_EQ(settings->sfxStatus, 1);
    // The music track is made and stopped at once; the ambience waits for sounds.
    ASSERT_TRUE(music->backgroundMusic);
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(ambiencePlaying());
    openPanel();  // silent: sounds are off
    EXPECT_TRUE(clicks().empty());
    press(switchOf("Sound"));
    EXPECT_TRUE(ambiencePlaying());
    press(switchOf("Music"));
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(music->backgroundMusic->volume, 0.5f);
}

TEST_F(SettingsPanelTest, OnAFirstRunWithEverythingOffByDefaultTheMusicNeverStarts) {
    // The settings start before the music, so the music reads the default.
    store->text.reset();
    // Without stored text this is a first run again, now with 1 as the default; the constructor's
    // run had already stored 0 for each switch.
    restart(1);
    EXPECT_EQ(Prefs::getInt("Music"), 1);
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(ambiencePlaying());
    for (const char* row : {"Sound", "Music", "Vibration"}) EXPECT_EQ(image(row), "off") << row;
}

// Reading comfort ----------------------------------------------------------

Vec2 sizeOf(SceneObject& o) {
    return UIRect::of(o).size();
}
float fontOf(SceneObject& bubble) {
    return bubble.findChild("Line")->getComponent<TextMeshLabel>()->fontSize();
}

TEST_F(SettingsPanelTest, TheTextSizeGrowsAnOpenBubbleAtOnceAndAFreshOneAfterARestart) {
    SceneObject& open = openBubble("What do I do with this cat?");
    step();
    const Vec2 standard = sizeOf(open);
    const float font = fontOf(open);
    EXPECT_EQ(markedStep(), 0);
    openPanel();
    press(textSizeStep(2));
    EXPECT_EQ(Prefs::getInt("TextSize", -1), 2);
    EXPECT_EQ(markedStep(), 2);
    EXPECT_EQ(clicks().size(), 2u);
    const Vec2 largest = sizeOf(open);
    EXPECT_GT(largest.y, standard.y + 50);
    EXPECT_FLOAT_EQ(fontOf(open), font * 1.3f);

    step();
    restart();
    EXPECT_EQ(markedStep(), 2);
    SceneObject& fresh = openBubble("What do I do with this cat?");
    step();
    // A bubble made after the restart has the size of one that was already open when the step was
    // pressed, so both ways lead to the same layout.
    EXPECT_EQ(sizeOf(fresh), largest);
    EXPECT_FLOAT_EQ(fontOf(fresh), font * 1.3f);
    openPanel();
    press(textSizeStep(1));  // halfway
    // Step 1 lies exactly midway between steps 0 and 2, in width and in height: heights of 100 and
    // 160 would give 130.
    EXPECT_EQ(sizeOf(fresh), (standard + largest) * 0.5f);
    press(textSizeStep(0));
    EXPECT_EQ(sizeOf(fresh), standard);
    EXPECT_FLOAT_EQ(fontOf(fresh), font);
    EXPECT_EQ(markedStep(), 0);
}

TEST_F(SettingsPanelTest, AStoredTextSizeThatIsNoStepIsToldAndTakenAsTheNearest) {
    // The last step is 2, so 7 becomes 2. The step() stores the 7 before the restart; the new run
    // logs it once and replaces it with 2.
    Prefs::setInt("TextSize", 7);
    step();
    restart();
    EXPECT_EQ(log().countContaining("\"TextSize\" holds 7"), 1);
    EXPECT_EQ(Prefs::getInt("TextSize"), 2);
    EXPECT_EQ(markedStep(), 2);
}

// reader is the query in ReadingComfort, so a case compares the stored number, the picture and the
// setting in effect. Here 1 stands for on, the reverse of SFX, Music and Haptic.
struct ComfortSwitchCase {
    const char* row;
    const char* key;
    int stored;  // after the first press
    const char* image;
    bool (*reader)();
};

void PrintTo(const ComfortSwitchCase& c, std::ostream* os) {
    *os << c.row;
}

class ComfortSwitchTest : public SettingsPanelTest, public testing::WithParamInterface<ComfortSwitchCase> {};

TEST_P(ComfortSwitchTest, APressIsStoredShownAndKeptAcrossARestartAndASecondUndoesIt) {
    const ComfortSwitchCase& c = GetParam();
    // The starting value is read, not assumed: the first press takes Motion to 1 and Tap to 0, and
    // one test body serves both directions.
    const bool before = c.reader();
    openPanel();
    press(switchOf(c.row));
    EXPECT_EQ(Prefs::getInt(c.key, -1), c.stored);
    EXPECT_EQ(image(c.row), c.image);
    EXPECT_EQ(c.reader(), !before);
    EXPECT_EQ(clicks().size(), 2u);
    step();
    restart();
    EXPECT_EQ(image(c.row), c.image);
    EXPECT_EQ(c.reader(), !before);
    openPanel();
    press(switchOf(c.row));
    EXPECT_EQ(c.reader(), before);
    EXPECT_NE(image(c.row), c.image);
}

// The last argument names each test after its row, so a row must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    ReadingComfort, ComfortSwitchTest,
    testing::Values(ComfortSwitchCase{"Motion", "ReducedMotion", 1, "on", &ReadingComfort::ReducedMotion},
                    ComfortSwitchCase{"Tap", "TapFinishesLine", 0, "off", &ReadingComfort::TapFinishesLine}),
    [](const auto& p) { return std::string(p.param.row); });

}  // namespace
