#pragma once
// A general message box: one text and OK, Yes and No, or no button. Every
// button closes the box after the common press effect; the box reports no
// answer (a caller that needs one listens to the buttons itself, after the
// display call). The titles are accepted and not shown.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh_label.h"

class GeneralPopup : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> commonPopup;        // the visible body
    engine::Handle<engine::TextMeshLabel> descriptionText;  // authored; nothing depends on it
    engine::Handle<engine::Text> description_Text;          // receives the message
    engine::Handle<engine::Button> okButton;
    engine::Handle<engine::Button> yesButton;
    engine::Handle<engine::Button> noButton;

    // OK when isSingleButton, otherwise Yes and No.
    void DisplayPopup(const std::string& title, const std::string& info, bool isSingleButton = false);
    void DisplayOkayButtonPopup(const std::string& info);
    void DisplayYesNoButtonPopup(const std::string& info);
    void DisplayInfoPopup(const std::string& title, const std::string& info);
    // The text, the body shown, and each button's listeners replaced by its own handler.
    void InitPopup(const std::string& description);
    // Destroys the popup's own object.
    void ClosePopup();
    void OnOkButtonClicked();
    void OnYesButtonClicked();
    void OnNoButtonClicked();

  private:
    void showButtons(bool ok, bool yesNo);
    void closeAfterPress(engine::Button& button);
};
