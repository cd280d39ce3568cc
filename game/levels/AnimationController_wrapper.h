#pragma once
// Sets one named parameter of an animation controller (engine/fx/animator.h).
// A name the controller does not have, or of another kind, is reported by
// the controller and changes nothing.

#include <string>

namespace engine {
class Animator;
}

namespace Generic {

class AnimationController_wrapper {
  public:
    static void PlayAnim(engine::Animator& a_anim, const std::string& a_name, int a_value);
    static void PlayAnim(engine::Animator& a_anim, const std::string& a_name, float a_value);
    static void PlayAnim(engine::Animator& a_anim, const std::string& a_name, bool a_value);
    // Sets the trigger named `a_name`.
    static void PlayAnim(engine::Animator& a_anim, const std::string& a_name);
};

}  // namespace Generic
