/*
 * Turns a linear progress t into an eased one, one formula per Ease value, and gives each value
 * its name for messages and for content. evaluate() holds the formulas and leans on two helpers
 * for bounce and elastic, which exist only in their "out" form; the "in" and "in-out" forms are
 * made by mirroring and halving them. The switch, the name array and the reflection table list the
 * same values and have to be extended together.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/content/reflection.h"
#include "engine/math/math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at 1. Since n is d squared, n * (k / d)² is simply k²: at t = 1 / d the
// first piece gives 1, and the second gives 0.25 + 0.75, also 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A decaying sine around 1 that overshoots early: t = 0.1 gives 1.25. The ends are pinned because
// the formula misses 1 slightly at t = 1, by about 0.0005.
float outElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}
}  // namespace

// t is expected in 0 to 1 and is not clamped; the Circ curves take the root of a negative number
// beyond 1. Results may leave 0 to 1 for Back and Elastic.
float evaluate(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The in-out forms run the "in" curve at double speed to the midpoint, then its mirror
            // image: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            // The power never reaches 0: at t = 0 it is still about 0.001, so the start is set
            // exactly. The other Expo curves pin their ends for the same reason.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InBounce:
            // Turning the curve around in both time and value makes an "in" form out of the "out"
            // helper.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half rescales t to 0 to 1 for the helper and its result to half the height. For
            // t = 0.25, outBounce(0.5) is 0.765625, which gives about 0.117.
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::InElastic:
            return 1 - outElastic(1 - t);
        case Ease::OutElastic:
            return outElastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? (1 - outElastic(1 - 2 * t)) / 2 : (1 + outElastic(2 * t - 1)) / 2;
        case Ease::Punch:
            // Unlike the others it ends at 0, not 1, so the eased value returns to where it
            // started; halfway it is 0.5.
            return std::sin(t * kPi) * (1 - t);
    }
    // Reached only by a value that is no enumerator, which is treated as linear.
    return t;
}

// Indexed by the enumerator's number, so the names must stay in the order of the enum and `e` must
// be one of its values.
const char* toString(Ease e) {
    static const char* const names[] = {
        "Linear",      "InQuad",     "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",  "InOutCubic", "InQuart",
        "OutQuart",    "InOutQuart", "InSine",     "OutSine",      "InOutSine", "InExpo",    "OutExpo",    "InOutExpo",
        "InCirc",      "OutCirc",    "InOutCirc",  "InBack",       "OutBack",   "InOutBack", "InBounce",   "OutBounce",
        "InOutBounce", "InElastic",  "OutElastic", "InOutElastic", "Punch"};
    return names[static_cast<int>(e)];
}

// Pairs names with values explicitly, so order does not matter here, but the spelling should match
// toString().
ENGINE_REFLECT_ENUM_AS(Ease, "Ease",
                       {{"Linear", Ease::Linear},
                        {"InQuad", Ease::InQuad},
                        {"OutQuad", Ease::OutQuad},
                        {"InOutQuad", Ease::InOutQuad},
                        {"InCubic", Ease::InCubic},
                        {"OutCubic", Ease::OutCubic},
                        {"InOutCubic", Ease::InOutCubic},
                        {"InQuart", Ease::InQuart},
                        {"OutQuart", Ease::OutQuart},
                        {"InOutQuart", Ease::InOutQuart},
                        {"InSine", Ease::InSine},
                        {"OutSine", Ease::OutSine},
                        {"InOutSine", Ease::InOutSine},
                        {"InExpo", Ease::InExpo},
                        {"OutExpo", Ease::OutExpo},
                        {"InOutExpo", Ease::InOutExpo},
                        {"InCirc", Ease::InCirc},
                        {"OutCirc", Ease::OutCirc},
                        {"InOutCirc", Ease::InOutCirc},
                        {"InBack", Ease::InBack},
                        {"OutBack", Ease::OutBack},
                        {"InOutBack", Ease::InOutBack},
                        {"InBounce", Ease::InBounce},
                        {"OutBounce", Ease::OutBounce},
                        {"InOutBounce", Ease::InOutBounce},
                        {"InElastic", Ease::InElastic},
                        {"OutElastic", Ease::OutElastic},
                        {"InOutElastic", Ease::InOutElastic},
                        {"Punch", Ease::Punch}});

}  // namespace engine
