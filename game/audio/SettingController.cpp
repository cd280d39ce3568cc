/*
 * Loads the stored settings at start, fits the buttons with listeners, and then changes one
 * setting per click. A click first runs the button's press effect, whose callback calls the
 * matching handler; that handler writes the new status through its setter, tells whoever depends
 * on it, plays the click and updates the images. Each setter keeps the stored value and the field
 * equal, because some readers use the field (AudioManager) and others the store (BackGroundMusic).
 */
#include "game/audio/SettingController.h"

#include <algorithm>

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/storage/preferences.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackGroundMusic.h"
#include "game/shared/ReadingComfort.h"
#include "game/ui/effects/EffectsUtil.h"
#include "game/ui/effects/TextSizeFit.h"

using namespace engine;

ENGINE_REFLECT_ENUM_AS(SettingController::buttonName, "buttonName",
                       {{"SFX", SettingController::buttonName::SFX},
                        {"MUSIC", SettingController::buttonName::MUSIC},
                        {"HAPTIC", SettingController::buttonName::HAPTIC},
                        {"REDUCED_MOTION", SettingController::buttonName::REDUCED_MOTION},
                        {"TAP_TO_FINISH", SettingController::buttonName::TAP_TO_FINISH}});

ENGINE_REFLECT_RECORD_AS(SettingController::ButtonImageHolder, "ButtonImageHolder") {
    type.field("btnType", &SettingController::ButtonImageHolder::btnType);
    type.field("on", &SettingController::ButtonImageHolder::on);
    type.field("off", &SettingController::ButtonImageHolder::off);
}

ENGINE_REFLECT_COMPONENT(SettingController) {
    type.field("Setting_btn", &SettingController::Setting_btn);
    type.field("close_btn", &SettingController::close_btn);
    type.field("Setting_on", &SettingController::Setting_on);
    type.field("Setting_off", &SettingController::Setting_off);
    type.field("Setting_panel", &SettingController::Setting_panel);
    type.field("sfxBtn", &SettingController::sfxBtn);
    type.field("musicBtn", &SettingController::musicBtn);
    type.field("hapticBtn", &SettingController::hapticBtn);
    type.field("BtnImage", &SettingController::BtnImage);
    type.field("defaultStatus", &SettingController::defaultStatus);
    type.field("sfxStatus", &SettingController::sfxStatus);
    type.field("musicStatus", &SettingController::musicStatus);
    type.field("hapticStatus", &SettingController::hapticStatus);
    type.field("textSizeBtns", &SettingController::textSizeBtns);
    type.field("textSizeMarks", &SettingController::textSizeMarks);
    type.field("reducedMotionBtn", &SettingController::reducedMotionBtn);
    type.field("tapToFinishBtn", &SettingController::tapToFinishBtn);
    type.field("textSizeStatus", &SettingController::textSizeStatus);
    type.field("reducedMotionStatus", &SettingController::reducedMotionStatus);
    type.field("tapToFinishStatus", &SettingController::tapToFinishStatus);
    type.method("SettingButtonClicked", &SettingController::SettingButtonClicked);
    type.method("SFXclicked", &SettingController::SFXclicked);
    type.method("MusicClicked", &SettingController::MusicClicked);
    type.method("HaptiClicked", &SettingController::HaptiClicked);
    type.method("TextSizeClicked", &SettingController::TextSizeClicked);
    type.method("ReducedMotionClicked", &SettingController::ReducedMotionClicked);
    type.method("TapToFinishClicked", &SettingController::TapToFinishClicked);
}

namespace {
// The images of a switch that is on at status 1 (the reading-comfort ones).
int imageStatus(bool on) {
    // ChangeImage shows the on image for status 0, but reduced motion and tap to finish are on at
    // 1. Reduced motion at 1 thus gives imageStatus(true), which is 0, and shows its on image.
    return on ? 0 : 1;
}
}  // namespace

void SettingController::SfxStatus(int value) {
    Prefs::setInt(sfx, value);
    sfxStatus = value;
}

// BackGroundMusic reads the stored value and not this field, so the value has to be in the store
// before the music is told to follow it.
void SettingController::MusicStatus(int value) {
    Prefs::setInt(music, value);
    musicStatus = value;
}

void SettingController::HapticStatus(int value) {
    Prefs::setInt(haptic, value);
    hapticStatus = value;
}

// Stores the value as given; the callers bring it into the range of steps first.
void SettingController::TextSizeStatus(int value) {
    Prefs::setInt(ReadingComfort::textSizeKey, value);
    textSizeStatus = value;
}

void SettingController::ReducedMotionStatus(int value) {
    Prefs::setInt(ReadingComfort::reducedMotionKey, value);
    reducedMotionStatus = value;
}

void SettingController::TapToFinishStatus(int value) {
    Prefs::setInt(ReadingComfort::tapFinishesLineKey, value);
    tapToFinishStatus = value;
}

void SettingController::start() {
    // The scene references are authored; a controller without its panel
    // (the bare switch holder of tests and tools) only loads the switches.
    Handle<SettingController> self(this);
    // The listener holds a handle and tests it at each click, so a button that outlives this
    // controller does nothing. Buttons that were not assigned are skipped.
    auto bind = [&self](const Handle<Button>& button, void (SettingController::*action)()) {
        if (!button) return;
        button->onClick.add([self, action] {
            if (self) (self.get()->*action)();
        });
    };
    bind(Setting_btn, &SettingController::SettingButtonClicked);
    bind(close_btn, &SettingController::SettingButtonClicked);
    if (Setting_panel) Setting_panel->setActive(false);
    bind(sfxBtn, &SettingController::SFXclicked);
    bind(musicBtn, &SettingController::MusicClicked);
    bind(hapticBtn, &SettingController::HaptiClicked);
    bind(reducedMotionBtn, &SettingController::ReducedMotionClicked);
    bind(tapToFinishBtn, &SettingController::TapToFinishClicked);
    // The position in the list is the step. An empty slot is skipped but keeps its number, so with
    // slot 1 empty the third button still selects step 2.
    for (std::size_t i = 0; i < textSizeBtns.size(); ++i)
        if (textSizeBtns[i])
            textSizeBtns[i]->onClick.add([self, step = static_cast<int>(i)] {
                if (self) self->TextSizeClicked(step);
            });

    // The setters below write back what this returns, so a missing key is filled in: with no
    // "Music" stored and defaultStatus 0, "Music" becomes 0.
    auto stored = [this](const std::string& key) { return Prefs::hasKey(key) ? Prefs::getInt(key) : defaultStatus; };
    SfxStatus(stored(sfx));
    MusicStatus(stored(music));
    HapticStatus(stored(haptic));

    // The images come after the setters, since they are drawn from the status fields.
    ChangeImage(buttonName::HAPTIC, hapticStatus);
    ChangeImage(buttonName::MUSIC, musicStatus);
    ChangeImage(buttonName::SFX, sfxStatus);
    loadReadingComfort();
}

// Missing keys stay missing (the readers know their defaults); a stored text
// size outside the steps is told and replaced by the nearest step.
void SettingController::loadReadingComfort() {
    textSizeStatus = Prefs::getInt(ReadingComfort::textSizeKey, 0);
    // TextSize() gives the step in use, so a difference means the stored number is no step. With
    // steps 0 to 2, a stored 7 is reported and 2 is stored in its place.
    if (textSizeStatus != ReadingComfort::TextSize()) {
        Log::warning("preferences: \"" + ReadingComfort::textSizeKey + "\" holds " + std::to_string(textSizeStatus) +
                     ", which is no text size (0 to " + std::to_string(ReadingComfort::kLargestTextSize) + "); using " +
                     std::to_string(ReadingComfort::TextSize()));
        TextSizeStatus(ReadingComfort::TextSize());
    }
    // Asked through ReadingComfort, so that its defaults apply to missing keys. The fields are set
    // directly and not through the setters, which would create those keys.
    reducedMotionStatus = ReadingComfort::ReducedMotion() ? 1 : 0;
    tapToFinishStatus = ReadingComfort::TapFinishesLine() ? 1 : 0;
    ChangeTextSizeMark(textSizeStatus);
    ChangeImage(buttonName::REDUCED_MOTION, imageStatus(reducedMotionStatus == 1));
    ChangeImage(buttonName::TAP_TO_FINISH, imageStatus(tapToFinishStatus == 1));
}

// Leaves the change of setting to the effect's callback. The handle is tested there because the
// controller may be gone by the time the effect calls back.
void SettingController::pressThen(Button& button, void (SettingController::*followUp)()) {
    Handle<SettingController> self(this);
    EffectsUtil::ButtonClickEffect(
        button.object(),
        [self, followUp] {
            if (self) (self.get()->*followUp)();
        },
        0.2f);
}

// The close button animates the settings button too.
void SettingController::SettingButtonClicked() {
    // Setting_btn must be assigned even when the click came from close_btn.
    pressThen(*Setting_btn, &SettingController::onSettingButton);
}
void SettingController::SFXclicked() {
    pressThen(*sfxBtn, &SettingController::onSfx);
}
void SettingController::MusicClicked() {
    pressThen(*musicBtn, &SettingController::onMusic);
}
void SettingController::HaptiClicked() {
    pressThen(*hapticBtn, &SettingController::onHaptic);
}
void SettingController::ReducedMotionClicked() {
    pressThen(*reducedMotionBtn, &SettingController::onReducedMotion);
}
void SettingController::TapToFinishClicked() {
    pressThen(*tapToFinishBtn, &SettingController::onTapToFinish);
}

void SettingController::TextSizeClicked(int step) {
    // The tests run in this order for a reason: a negative step cast to size_t would become a huge
    // index, so the range is settled before the list is read.
    if (step < 0 || step >= static_cast<int>(textSizeBtns.size()) || !textSizeBtns[static_cast<std::size_t>(step)]) {
        Log::error("SettingController.TextSizeClicked(" + std::to_string(step) +
                   "): there is no button for that step in textSizeBtns");
        return;
    }
    Handle<SettingController> self(this);
    EffectsUtil::ButtonClickEffect(
        textSizeBtns[static_cast<std::size_t>(step)]->object(),
        [self, step] {
            if (self) self->onTextSize(step);
        },
        0.2f);
}

// Goes through the same switches as other sounds and haptics. The handlers call it after storing
// their new status, so the click already obeys it. It needs a registered AudioManager.
void SettingController::click() {
    AudioManager* audio = AudioManager::Instance();
    audio->Play(EAudio::SFX_ButtonClick, 1.0f, AudioManager::AudioType::Sound);
    audio->PlayHaptic(HapticKind::LightImpact);
}

void SettingController::onSettingButton() {
    // This is the state before the click. With the panel closed it is false, so the panel and
    // Setting_off are shown and Setting_on is hidden.
    bool open = Setting_panel->activeInHierarchy();
    Setting_panel->setActive(!open);
    Setting_on->setActive(open);
    Setting_off->setActive(!open);
    click();
}

void SettingController::onSfx() {
    // Changed before the click sounds: going from 0 to 1 pauses the looping effect and the click
    // stays silent, while going from 1 to 0 lets the click be heard.
    SfxStatus(sfxStatus == 0 ? 1 : 0);
    AudioManager::Instance()->SFX_valueChange(sfxStatus);
    click();
    ChangeImage(buttonName::SFX, sfxStatus);
}

void SettingController::onMusic() {
    MusicStatus(musicStatus == 0 ? 1 : 0);
    // Needs the manager's BgMusic to be assigned; the track then starts or stops by the value
    // stored just above.
    AudioManager::Instance()->BgMusic->Start_StopBgMusic();
    click();
    ChangeImage(buttonName::MUSIC, musicStatus);
}

void SettingController::onHaptic() {
    Log::info("hapticClicked");
    // Set before click(), so switching haptics on is answered with a pulse and switching them off
    // is not.
    HapticStatus(hapticStatus == 0 ? 1 : 0);
    click();
    ChangeImage(buttonName::HAPTIC, hapticStatus);
}

void SettingController::onTextSize(int step) {
    // TextSizeClicked checks the step against the number of buttons, which may be larger than the
    // number of sizes: with four buttons, step 3 is stored as 2.
    TextSizeStatus(std::clamp(step, 0, ReadingComfort::kLargestTextSize));
    TextSizeFit::ApplyToAll(engine());
    click();
    // Marks the clamped size, not the step that was clicked.
    ChangeTextSizeMark(textSizeStatus);
}

void SettingController::onReducedMotion() {
    // Only 1 counts as on here, so any other value turns to 1.
    ReducedMotionStatus(reducedMotionStatus == 1 ? 0 : 1);
    click();
    ChangeImage(buttonName::REDUCED_MOTION, imageStatus(reducedMotionStatus == 1));
}

void SettingController::onTapToFinish() {
    TapToFinishStatus(tapToFinishStatus == 0 ? 1 : 0);
    click();
    ChangeImage(buttonName::TAP_TO_FINISH, imageStatus(tapToFinishStatus == 1));
}

// Visits all the marks, so the old one is hidden in the same pass that shows the new one. A step
// without a mark leaves none shown.
void SettingController::ChangeTextSizeMark(int step) {
    for (std::size_t i = 0; i < textSizeMarks.size(); ++i)
        if (textSizeMarks[i]) textSizeMarks[i]->setActive(static_cast<int>(i) == step);
}

void SettingController::ChangeImage(buttonName type, int status) {
    for (const ButtonImageHolder& holder : BtnImage) {
        if (holder.btnType != type) continue;
        // Both images are hidden before one is shown, so the result does not depend on what was
        // visible before. Status 0 picks the on image and any other value the off image.
        if (holder.on) holder.on->setActive(false);
        if (holder.off) holder.off->setActive(false);
        const auto& shown = status == 0 ? holder.on : holder.off;
        if (shown) shown->setActive(true);
        return;
    }
}
