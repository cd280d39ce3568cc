/*
 * Forwards each call to the animator setter that fits the value's type; overload resolution makes
 * the choice. A fraction must be written as a float, 0.5f, because a plain 0.5 is a double and
 * makes the call ambiguous.
 */
#include "game/levels/AnimationController_wrapper.h"

#include "engine/fx/animator.h"

namespace Generic {

void AnimationController_wrapper::PlayAnim(engine::Animator& a_anim, const std::string& a_name, int a_value) {
    a_anim.setInteger(a_name, a_value);
}

void AnimationController_wrapper::PlayAnim(engine::Animator& a_anim, const std::string& a_name, float a_value) {
    a_anim.setFloat(a_name, a_value);
}

void AnimationController_wrapper::PlayAnim(engine::Animator& a_anim, const std::string& a_name, bool a_value) {
    a_anim.setBool(a_name, a_value);
}

void AnimationController_wrapper::PlayAnim(engine::Animator& a_anim, const std::string& a_name) {
    a_anim.setTrigger(a_name);
}

}  // namespace Generic
