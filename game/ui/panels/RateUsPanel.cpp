/*
 * Closing goes through a click effect, whose callback closes the panel's prefab and then plays the
 * button sound if there is an audio manager.
 */
#include "game/ui/panels/RateUsPanel.h"

#include "engine/content/reflection.h"
#include "game/audio/AudioManager.h"
#include "game/ui/effects/EffectsUtil.h"
#include "game/ui/panels/LoadPanel.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(RateUsPanel) {
    type.method("Close", &RateUsPanel::Close);
}

void RateUsPanel::Close() {
    // The callback holds a handle, not a bare `this`, so it can stop if the panel has gone.
    Handle<RateUsPanel> self(this);
    EffectsUtil::ButtonClickEffect(
        object(),
        [self] {
            if (!self) return;
            LoadPanel::Instance()->ClosePrefab(self->object());
            if (AudioManager* audio = AudioManager::Instance()) audio->OnButton_Play();
        },
        0.2f);
}
