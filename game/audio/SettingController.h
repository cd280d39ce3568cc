#pragma once
// The in-game settings: a button that opens and closes the settings panel,
// and in it three switches (sound effects, music, haptics), each 0 on and 1
// off, kept in the preference store under "SFX", "Music" and "Haptic". The
// audio manager reads the status fields at every play; the setters write
// the store first. Each switch shows its on or off image.
//
// Beside the switches, the reading comfort (ReadingComfort): a text size of
// three steps (one button per step, the chosen one marked), reduced motion
// and tap to finish a line, each a switch with on and off images. They are
// kept under keys of their own and apply at once: a new text size lays out
// every label that grows with it.
//
// Start-up order matters on a first run: this component's start writes the
// stored (or default) values, and the background music reads "Music" in
// its own start, so the scene puts this component first.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"

class SettingController : public engine::Component {
  public:
    enum class buttonName : std::int32_t { SFX = 0, MUSIC = 1, HAPTIC = 2, REDUCED_MOTION = 3, TAP_TO_FINISH = 4 };

    // The images of one switch.
    struct ButtonImageHolder {
        buttonName btnType = buttonName::SFX;
        engine::Handle<engine::SceneObject> on;   // shown while the switch is on
        engine::Handle<engine::SceneObject> off;  // shown while it is off
    };

    static inline const std::string sfx = "SFX";
    static inline const std::string music = "Music";
    static inline const std::string haptic = "Haptic";

    engine::Handle<engine::Button> Setting_btn;
    engine::Handle<engine::Button> close_btn;
    engine::Handle<engine::SceneObject> Setting_on;   // visible while the panel is closed
    engine::Handle<engine::SceneObject> Setting_off;  // visible while it is open
    engine::Handle<engine::SceneObject> Setting_panel;
    engine::Handle<engine::Button> sfxBtn;
    engine::Handle<engine::Button> musicBtn;
    engine::Handle<engine::Button> hapticBtn;
    std::vector<ButtonImageHolder> BtnImage;  // one per switch; the first of a type is used
    int defaultStatus = 0;                    // a switch's value while its key is not stored
    int sfxStatus = 0;
    int musicStatus = 0;
    int hapticStatus = 0;

    // Reading comfort, in ReadingComfort's encoding.
    std::vector<engine::Handle<engine::Button>> textSizeBtns;        // one per step, smallest first
    std::vector<engine::Handle<engine::SceneObject>> textSizeMarks;  // shown on the chosen step's button
    engine::Handle<engine::Button> reducedMotionBtn;
    engine::Handle<engine::Button> tapToFinishBtn;
    int textSizeStatus = 0;
    int reducedMotionStatus = 0;
    int tapToFinishStatus = 1;

    int SfxStatus() const { return sfxStatus; }
    void SfxStatus(int value);
    int MusicStatus() const { return musicStatus; }
    void MusicStatus(int value);
    int HapticStatus() const { return hapticStatus; }
    void HapticStatus(int value);
    int TextSizeStatus() const { return textSizeStatus; }
    void TextSizeStatus(int value);
    int ReducedMotionStatus() const { return reducedMotionStatus; }
    void ReducedMotionStatus(int value);
    int TapToFinishStatus() const { return tapToFinishStatus; }
    void TapToFinishStatus(int value);

    void SettingButtonClicked();
    void SFXclicked();
    void MusicClicked();
    void HaptiClicked();
    void TextSizeClicked(int step);
    void ReducedMotionClicked();
    void TapToFinishClicked();
    void ChangeImage(buttonName type, int status);
    // Marks the button of the chosen step.
    void ChangeTextSizeMark(int step);

    void start() override;

  private:
    void pressThen(engine::Button& button, void (SettingController::*followUp)());
    void onSettingButton();
    void onSfx();
    void onMusic();
    void onHaptic();
    void onTextSize(int step);
    void onReducedMotion();
    void onTapToFinish();
    void loadReadingComfort();
    void click();
};
