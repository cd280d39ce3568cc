/*
 * Shows a message box in one of three button layouts and destroys it after a press. The display
 * calls share one path: InitPopup writes the text, shows the body and binds the buttons, then
 * showButtons picks which of them are visible. A press runs the click effect, and only its end
 * closes the box.
 */
#include "game/ui/panels/GeneralPopup.h"

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/text/localization.h"
#include "game/ui/effects/EffectsUtil.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(GeneralPopup) {
    type.field("commonPopup", &GeneralPopup::commonPopup);
    type.field("descriptionText", &GeneralPopup::descriptionText);
    type.field("description_Text", &GeneralPopup::description_Text);
    type.field("okButton", &GeneralPopup::okButton);
    type.field("yesButton", &GeneralPopup::yesButton);
    type.field("noButton", &GeneralPopup::noButton);
    type.method("DisplayOkayButtonPopup", &GeneralPopup::DisplayOkayButtonPopup);
    type.method("DisplayYesNoButtonPopup", &GeneralPopup::DisplayYesNoButtonPopup);
    type.method("ClosePopup", &GeneralPopup::ClosePopup);
    type.method("OnOkButtonClicked", &GeneralPopup::OnOkButtonClicked);
    type.method("OnYesButtonClicked", &GeneralPopup::OnYesButtonClicked);
    type.method("OnNoButtonClicked", &GeneralPopup::OnNoButtonClicked);
}

void GeneralPopup::DisplayPopup(const std::string&, const std::string& info, bool isSingleButton) {
    if (isSingleButton)
        DisplayOkayButtonPopup(info);
    else
        DisplayYesNoButtonPopup(info);
}

void GeneralPopup::DisplayOkayButtonPopup(const std::string& info) {
    InitPopup(info);
    showButtons(true, false);
}

void GeneralPopup::DisplayYesNoButtonPopup(const std::string& info) {
    InitPopup(info);
    showButtons(false, true);
}

void GeneralPopup::DisplayInfoPopup(const std::string&, const std::string& info) {
    InitPopup(info);
    // With no button on show, the box stays until something calls ClosePopup or destroys it.
    showButtons(false, false);
}

void GeneralPopup::InitPopup(const std::string& description) {
    // The message label, the body and all three buttons must be set, whichever layout is used,
    // since they are used here without a check.
    description_Text->setLine(Lines::of(description));
    commonPopup->setActive(true);
    Handle<GeneralPopup> self(this);
    auto bind = [&self](Button& button, void (GeneralPopup::*handler)()) {
        // Clearing first keeps a popup that is displayed twice from running its handler twice per
        // press. It also drops listeners a caller added before the display call.
        button.onClick.removeAll();
        // self is copied into the listener here; a reference would dangle once InitPopup returns.
        button.onClick.add([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    bind(*okButton, &GeneralPopup::OnOkButtonClicked);
    bind(*yesButton, &GeneralPopup::OnYesButtonClicked);
    bind(*noButton, &GeneralPopup::OnNoButtonClicked);
}

// Sets both groups each time, so a box reused with another layout keeps no button from the last
// one.
void GeneralPopup::showButtons(bool ok, bool yesNo) {
    okButton->object().setActive(ok);
    yesButton->object().setActive(yesNo);
    noButton->object().setActive(yesNo);
}

void GeneralPopup::ClosePopup() {
    engine().destroy(object());
}

void GeneralPopup::closeAfterPress(Button& button) {
    // The box may be destroyed while the effect plays, so the callback checks its handle before
    // closing.
    Handle<GeneralPopup> self(this);
    EffectsUtil::ButtonClickEffect(
        button.object(),
        [self] {
            if (self) self->ClosePopup();
        },
        0.2f);
}

void GeneralPopup::OnOkButtonClicked() {
    closeAfterPress(*okButton);
}
void GeneralPopup::OnYesButtonClicked() {
    closeAfterPress(*yesButton);
}
void GeneralPopup::OnNoButtonClicked() {
    closeAfterPress(*noButton);
}
