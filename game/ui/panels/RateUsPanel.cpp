#include "ui/panels/RateUsPanel.h"

#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "engine/content/reflection.h"
#include "ui/effects/EffectsUtil.h"
#include "ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(RateUsPanel) { type.method("Close", &RateUsPanel::Close); }

void RateUsPanel::Close() {
    Handle<RateUsPanel> self(this);
    EffectsUtil::ButtonClickEffect(object(), [self] {
        if (!self) return;
        GameManager::Instance()->panelLoader->ClosePrefab(self->object());
        if (AudioManager* audio = AudioManager::Instance()) audio->OnButton_Play();
    }, 0.2f);
}
