#pragma once
// Animation-controller parameters: named integer, float, boolean and trigger
// values on an object, which animation states and code read and write by
// name. The list of parameters is authored:
//
//     {"type": "Animator", "fields": {"parameters": [
//         {"name": "speed", "kind": "Float", "default": 1.5},
//         {"name": "mood", "kind": "Int", "default": 2},
//         {"name": "open", "kind": "Bool"},
//         {"name": "wave", "kind": "Trigger"}]}}
//
// A name that is not in the list, or a call for another kind ("speed" is a
// Float, so setBool("speed", ...) is wrong), logs one warning per name and
// per animator and does nothing; reads then give 0 or false. A trigger stays
// set until resetTrigger() or consumeTrigger() clears it.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/reflection.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorParameterKind : std::uint8_t { Int, Float, Bool, Trigger };

const char* toString(AnimatorParameterKind kind);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    // The value at start; only the one of `kind` counts (Bool and Trigger
    // use boolValue).
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
};

class Animator : public Component {
  public:
    // Authored; read on first use (awake, or the first call before it).
    std::vector<AnimatorParameter> parameters;

    void setInteger(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setBool(const std::string& name, bool value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    int getInteger(const std::string& name);
    float getFloat(const std::string& name);
    bool getBool(const std::string& name);
    // Whether the trigger is set, leaving it set.
    bool isTriggerSet(const std::string& name);
    // Whether the trigger was set; clears it.
    bool consumeTrigger(const std::string& name);

    bool hasParameter(std::string_view name);
    std::optional<AnimatorParameterKind> kindOf(std::string_view name);
    // Adds a parameter from code; a name already there is refused with a warning.
    void addParameter(const AnimatorParameter& parameter);
    // Every parameter back to its authored value, triggers cleared unless
    // authored as set.
    void resetToDefaults();

    void awake() override { prepare(); }

  private:
    AnimatorParameter* find(std::string_view name, AnimatorParameterKind wanted, const char* call);
    void prepare();
    void warnOnce(std::string_view name, const std::string& text);

    std::vector<AnimatorParameter> values_;
    std::set<std::string, std::less<>> warned_;
    bool prepared_ = false;
};

// {"name": ..., "kind": "Int" | "Float" | "Bool" | "Trigger", "default": ...},
// "default" optional and of the parameter's kind.
template <>
struct FieldTraits<AnimatorParameter> {
    static void read(const Json& v, AnimatorParameter& out, ReadContext& ctx);
    static Json write(const AnimatorParameter& p, WriteContext& ctx);
};

}  // namespace engine
