/*
 * Registers the single instance, then has the social SDK's callback queue the ready event in the
 * shared slot, which the inherited update empties on the main thread.
 */
#include "game/services/AppTrackingTransparencyManagerWithFacebook.h"

#include "engine/content/reflection.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "game/shared/TypeName.h"

using namespace engine;

ENGINE_REFLECT_COMPONENT(AppTrackingTransparencyManagerWithFacebook) {
    type.field("onGameReadyToInit", &AppTrackingTransparencyManagerWithFacebook::onGameReadyToInit);
}

void AppTrackingTransparencyManagerWithFacebook::awake() {
    if (Instance() && Instance() != this) Log::error("Duplicate instance " + fullTypeName(typeid(*this)));
    // A duplicate gets false here and is already being destroyed, so it never touches the SDK.
    if (registerInstance()) FacebookInit();
}

void AppTrackingTransparencyManagerWithFacebook::FacebookInit() {
    SocialSdk& sdk = Services::current().social();
    if (sdk.isInitialized()) {
        Log::error("Already initialized, signal an app activation App Event");
        sdk.activateApp();
        return;
    }
    // The slot is captured as a shared pointer, which keeps it alive if this component goes first.
    // The raw self is only passed along into the queued function and not dereferenced on the SDK's
    // thread.
    sdk.initialize(
        [sdk = &sdk, slot = functionMustCallFromMainThread, self = this] { InitCallback(*sdk, *slot, self); });
}

void AppTrackingTransparencyManagerWithFacebook::InitCallback(SocialSdk& sdk, MainThreadSlot& slot,
                                                              AppTrackingTransparencyManagerWithFacebook* self) {
    if (sdk.isInitialized()) {
        sdk.activateApp();
        MoveToGameInit(slot, self);
    } else {
        Log::info("Failed to Initialize the Facebook SDK");
    }
}

void AppTrackingTransparencyManagerWithFacebook::StartATT() {
    MoveToGameInit(*functionMustCallFromMainThread, this);
}
