/*
 * Runs a pick-the-right-object game on tap detectors. init arms the keys with one of two handlers;
 * a wrong pick gives feedback and leaves them armed, while the right one disarms them and hands
 * control to the completion callback.
 */
#include "game/minigames/FindKeyMiniGame.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/text/localization.h"
#include "engine/tween/tween.h"
#include "game/audio/AudioManager.h"
#include "game/input/OnMouseDownDetector.h"
#include "game/shared/ReadingComfort.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(FindKeyMiniGame) {
    type.field("keys", &FindKeyMiniGame::keys);
    type.field("correctKey", &FindKeyMiniGame::correctKey);
    type.field("shakeCamera", &FindKeyMiniGame::shakeCamera);
    type.field("msg", &FindKeyMiniGame::msg);
    type.field("image", &FindKeyMiniGame::image);
}

namespace {
constexpr float kWarningSeconds = 1.0f;
}

void FindKeyMiniGame::init(std::function<void()> action, std::string _msg) {
    AsignProperties();
    OnCompleteAction = std::move(action);
    msg->setLine(Lines::of(_msg));
}

void FindKeyMiniGame::AsignProperties() {
    // An authored shake is kept. With neither that nor a main camera to take one from, the handle
    // stays empty and a wrong pick does not shake.
    if (!shakeCamera)
        if (Camera* main = Camera::main()) shakeCamera = main->getComponent<CameraShake>();
    Handle<FindKeyMiniGame> self(this);
    for (const Handle<OnMouseDownDetector>& key : keys) {
        // The right key is told by the identity of its object, so correctKey must refer to an
        // object that one of the detectors sits on.
        if (&key->object() == correctKey.get())
            key->callOnDetect = [self] {
                if (self) self->onCorrectKeyFound();
            };
        else
            key->callOnDetect = [self] {
                if (self) self->onWrongKeyFound();
            };
        key->startDetection = true;
    }
    image->setActive(false);
}

void FindKeyMiniGame::onWrongKeyFound() {
    Log::info("wrong key found");
    // With reduced motion the corners, the sound and the haptic warn alone.
    if (CameraShake* shake = shakeCamera.get(); shake && !ReadingComfort::ReducedMotion())
        shake->shakeOnce(2, 2, 0.8f, 0.8f);
    AudioManager::Instance()->PlaySFX(EAudio::SFX_wrongAnswer, HapticKind::Warning);
    ShowRedCorners();
}

void FindKeyMiniGame::onCorrectKeyFound() {
    Log::info("Correct key found");
    // Once per game: every key is disarmed until the game is removed.
    for (const Handle<OnMouseDownDetector>& key : keys)
        if (key) key->startDetection = false;
    // Emptied before it runs, so a second call finds nothing to invoke, even one made from inside
    // the callback.
    if (auto done = std::exchange(OnCompleteAction, nullptr)) done();
}

void FindKeyMiniGame::ShowRedCorners() {
    image->setActive(true);
    // The timer holds its own handle to the overlay, which may be destroyed before the second has
    // passed.
    Handle<SceneObject> overlay = image;
    Tween::delayedCall(object(), kWarningSeconds, [overlay] {
        if (overlay) overlay->setActive(false);
    });
}
