/*
 * Steps through the shipped languages on each tap and keeps the label showing the current one. The
 * label is refreshed after a tap, and also whenever the text revision differs from the one last
 * shown, which catches language changes made elsewhere.
 */
#include "game/ui/panels/LanguageSwitch.h"

#include <algorithm>

#include "engine/content/reflection.h"
#include "engine/core/engine.h"
#include "engine/text/localization.h"
#include "game/audio/AudioManager.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(LanguageSwitch) {
    type.field("languageBtn", &LanguageSwitch::languageBtn);
    type.field("languageName", &LanguageSwitch::languageName);
    type.method("OnLanguageButtonClicked", &LanguageSwitch::OnLanguageButtonClicked);
}

void LanguageSwitch::start() {
    if (languageBtn) {
        Handle<LanguageSwitch> self(this);
        languageBtn->onClick.add([self] {
            if (self) self->OnLanguageButtonClicked();
        });
    }
    showName();
}

void LanguageSwitch::update() {
    if (shownRevision_ != Lines::revision()) showName();
}

void LanguageSwitch::OnLanguageButtonClicked() {
    Localization& localization = engine().system<Localization>();
    const auto& languages = localization.languages();
    auto now = std::find_if(languages.begin(), languages.end(),
                            [&](const LanguageInfo& l) { return l.code == localization.language(); });
    // From the pseudo-language, or the last one, back to the first.
    auto next = now == languages.end() || now + 1 == languages.end() ? languages.begin() : now + 1;
    // An empty list makes next equal to end, and the language is left alone.
    if (next != languages.end()) localization.setLanguage(next->code);
    showName();
    if (AudioManager* audio = AudioManager::Instance()) audio->OnButton_Play();
}

void LanguageSwitch::showName() {
    Localization& localization = engine().system<Localization>();
    // Stored before the label check, so that a missing label does not bring update back here every
    // frame.
    shownRevision_ = localization.revision();
    if (!languageName) return;
    // The code stands in as the name when no listed language matches it.
    std::string name = localization.language();
    for (const auto& l : localization.languages())
        if (l.code == name) name = l.name;
    languageName->setText(name);
}
