#pragma once
// The settings panel's language row: its button shows the language of the
// moment, by its own name ("Español"), and a tap moves on to the next shipped
// language, which every text takes at once and the preferences keep.

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text_mesh_label.h"

class LanguageSwitch : public engine::Component {
  public:
    engine::Handle<engine::Button> languageBtn;
    engine::Handle<engine::TextMeshLabel> languageName;

    void OnLanguageButtonClicked();
    void start() override;
    void update() override;

  private:
    void showName();
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
};
