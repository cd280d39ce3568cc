/*
 * Loads and saves animator parameters as JSON and serves typed access to their live values by
 * name. The parameters list holds the defaults, and prepare() copies it into values_, which the
 * getters and setters then work on. Typed access goes through find(), which prepares on demand,
 * checks name and kind, and yields null after a possible warning, so callers fall back to 0, false
 * or no change. Edits made directly to the parameters list after that copy have no effect on the
 * live values until resetToDefaults() copies again.
 */
#include "engine/fx/animator.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

const char* toString(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Int:
            return "Int";
        case AnimatorParameterKind::Float:
            return "Float";
        case AnimatorParameterKind::Bool:
            return "Bool";
        case AnimatorParameterKind::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return "unknown";
}

// These spellings must match toString(): write() saves the kind through that function, and a saved
// parameter has to read back as the same kind.
ENGINE_REFLECT_ENUM(AnimatorParameterKind, {{"Int", AnimatorParameterKind::Int},
                                            {"Float", AnimatorParameterKind::Float},
                                            {"Bool", AnimatorParameterKind::Bool},
                                            {"Trigger", AnimatorParameterKind::Trigger}});

ENGINE_REFLECT_COMPONENT(Animator) {
    type.field("parameters", &Animator::parameters);
    type.method("setTrigger", &Animator::setTrigger);
    type.method("resetTrigger", &Animator::resetTrigger);
}

namespace {

// Names the call to suggest when the kind does not match: setBool on a Float parameter yields the
// hint "use setFloat".
const char* setterFor(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Int:
            return "setInteger";
        case AnimatorParameterKind::Float:
            return "setFloat";
        case AnimatorParameterKind::Bool:
            return "setBool";
        case AnimatorParameterKind::Trigger:
            return "setTrigger";
    }
    return "?";
}

}  // namespace

void FieldTraits<AnimatorParameter>::read(const Json& v, AnimatorParameter& out, ReadContext& ctx) {
    JsonPath& path = detail::pathOf(ctx);
    if (!v.is_object()) path.expected("a parameter {\"name\": ..., \"kind\": ..., \"default\": ...}", v);
    // Unknown keys are rejected, so that a misspelt "default" is reported instead of quietly
    // leaving the value at zero.
    for (const auto& [key, value] : v.items())
        if (key != "name" && key != "kind" && key != "default") {
            JsonPath::Scope scope(path, key);
            path.fail("unknown key \"" + key + "\"; a parameter has name, kind and default");
        }
    // Starts from a blank parameter, so nothing left in a reused element survives when the JSON
    // omits the default.
    out = {};
    if (!v.contains("name")) path.fail("the parameter has no \"name\"");
    {
        JsonPath::Scope scope(path, "name");
        FieldTraits<std::string>::read(v["name"], out.name, ctx);
        if (out.name.empty()) path.fail("a parameter needs a name that is not empty");
    }
    if (!v.contains("kind"))
        path.fail("the parameter \"" + out.name + "\" has no \"kind\" (Int, Float, Bool or Trigger)");
    {
        JsonPath::Scope scope(path, "kind");
        FieldTraits<AnimatorParameterKind>::read(v["kind"], out.kind, ctx);
    }
    // Without a default the value stays at 0, 0.0 or false from the reset above.
    if (!v.contains("default")) return;
    JsonPath::Scope scope(path, "default");
    const Json& d = v["default"];
    // The kind has to be read by now, since it decides which type the default must have and which
    // member receives it.
    switch (out.kind) {
        case AnimatorParameterKind::Int:
            FieldTraits<int>::read(d, out.intValue, ctx);
            break;
        case AnimatorParameterKind::Float:
            FieldTraits<float>::read(d, out.floatValue, ctx);
            break;
        case AnimatorParameterKind::Bool:
        case AnimatorParameterKind::Trigger:
            FieldTraits<bool>::read(d, out.boolValue, ctx);
            break;
    }
}

// The default is written even if it was not authored: {"name": "wave", "kind": "Trigger"} comes
// back with "default": false added.
Json FieldTraits<AnimatorParameter>::write(const AnimatorParameter& p, WriteContext&) {
    Json out = {{"name", p.name}, {"kind", toString(p.kind)}};
    switch (p.kind) {
        case AnimatorParameterKind::Int:
            out["default"] = p.intValue;
            break;
        case AnimatorParameterKind::Float:
            out["default"] = p.floatValue;
            break;
        case AnimatorParameterKind::Bool:
        case AnimatorParameterKind::Trigger:
            out["default"] = p.boolValue;
            break;
    }
    return out;
}

void Animator::prepare() {
    if (prepared_) return;
    // Set before the loop because hasParameter() calls kindOf(), which calls prepare() again; with
    // the flag still false that would recurse without end.
    prepared_ = true;
    values_.clear();
    for (const AnimatorParameter& p : parameters) {
        // Looks only at the entries copied so far, which is why the first of two equal names wins.
        if (hasParameter(p.name)) {
            Log::error("Animator on " + object().displayText() + ": the parameter \"" + p.name +
                       "\" is listed twice; the first one is kept. Give each parameter its own name.");
            continue;
        }
        values_.push_back(p);
    }
}

// The key is the parameter name alone, not the call or the reason: after a warning about
// setBool("speed"), a wrong getInteger("speed") is silent too. resetToDefaults() does not clear
// this memory.
void Animator::warnOnce(std::string_view name, const std::string& text) {
    if (warned_.contains(name)) return;
    warned_.emplace(name);
    Log::warning("Animator on " + object().displayText() + ": " + text);
}

// The pointer leads into values_, so use it at once: addParameter() or resetToDefaults() can
// invalidate it. The call argument only feeds the warning text.
AnimatorParameter* Animator::find(std::string_view name, AnimatorParameterKind wanted, const char* call) {
    prepare();
    for (AnimatorParameter& p : values_) {
        if (p.name != name) continue;
        if (p.kind == wanted) return &p;
        warnOnce(name, std::string(call) + "(\"" + std::string(name) + "\") is for a " + toString(wanted) +
                           " parameter, but \"" + std::string(name) + "\" is a " + toString(p.kind) + "; use " +
                           setterFor(p.kind) + ". Nothing was changed.");
        return nullptr;
    }
    // No entry has this name, so the warning lists what does exist, for example "speed (Float),
    // mood (Int)".
    std::string known;
    for (const AnimatorParameter& p : values_)
        known += (known.empty() ? "" : ", ") + p.name + " (" + toString(p.kind) + ")";
    warnOnce(name, std::string(call) + ": there is no parameter \"" + std::string(name) + "\"; " +
                       (known.empty() ? std::string("this animator has none") : "its parameters are " + known) + ".");
    return nullptr;
}

void Animator::setInteger(const std::string& name, int value) {
    if (auto* p = find(name, AnimatorParameterKind::Int, "setInteger")) p->intValue = value;
}

void Animator::setFloat(const std::string& name, float value) {
    if (auto* p = find(name, AnimatorParameterKind::Float, "setFloat")) p->floatValue = value;
}

void Animator::setBool(const std::string& name, bool value) {
    if (auto* p = find(name, AnimatorParameterKind::Bool, "setBool")) p->boolValue = value;
}

void Animator::setTrigger(const std::string& name) {
    if (auto* p = find(name, AnimatorParameterKind::Trigger, "setTrigger")) p->boolValue = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (auto* p = find(name, AnimatorParameterKind::Trigger, "resetTrigger")) p->boolValue = false;
}

// A result of 0 can be a real value or a failed lookup; kindOf() tells them apart.
int Animator::getInteger(const std::string& name) {
    auto* p = find(name, AnimatorParameterKind::Int, "getInteger");
    return p ? p->intValue : 0;
}

float Animator::getFloat(const std::string& name) {
    auto* p = find(name, AnimatorParameterKind::Float, "getFloat");
    return p ? p->floatValue : 0.0f;
}

bool Animator::getBool(const std::string& name) {
    auto* p = find(name, AnimatorParameterKind::Bool, "getBool");
    return p && p->boolValue;
}

bool Animator::isTriggerSet(const std::string& name) {
    auto* p = find(name, AnimatorParameterKind::Trigger, "isTriggerSet");
    return p && p->boolValue;
}

// Yields true once per set trigger. Two setTrigger() calls before one consume count as one, since
// only a flag is kept.
bool Animator::consumeTrigger(const std::string& name) {
    auto* p = find(name, AnimatorParameterKind::Trigger, "consumeTrigger");
    if (!p || !p->boolValue) return false;
    p->boolValue = false;
    return true;
}

bool Animator::hasParameter(std::string_view name) {
    return kindOf(name).has_value();
}

// Bypasses find(), so asking about an unknown name logs nothing and does not use up that name's
// one warning.
std::optional<AnimatorParameterKind> Animator::kindOf(std::string_view name) {
    prepare();
    for (const AnimatorParameter& p : values_)
        if (p.name == name) return p.kind;
    return std::nullopt;
}

void Animator::addParameter(const AnimatorParameter& parameter) {
    // Must run before the push to the authored list; otherwise a later first copy would pick up
    // the new entry and the second push would duplicate it.
    prepare();
    if (parameter.name.empty() || hasParameter(parameter.name)) {
        Log::warning("Animator on " + object().displayText() + ": cannot add the parameter \"" + parameter.name +
                     "\": " + (parameter.name.empty() ? "it has no name." : "there is one of that name already."));
        return;
    }
    // Goes into both lists, so the parameter is usable now and survives resetToDefaults(), which
    // returns it to the value passed here.
    parameters.push_back(parameter);
    values_.push_back(parameter);
}

void Animator::resetToDefaults() {
    // Clearing the flag makes prepare() rebuild values_ from the list, which also logs any
    // duplicate names again.
    prepared_ = false;
    prepare();
}

}  // namespace engine
