/*
 * Keeps listeners in order, runs them, and converts the authored ones from and to JSON. Reading
 * resolves the component name to a type, then the method within that type, then the target and
 * argument, so that invoke() works on resolved pointers and looks up no names. An entry holds
 * either a function or an authored listener and is immutable once added, which lets invoke() share
 * entries rather than copy them. Functions added from code have no JSON form and are left out when
 * the list is written.
 */
#include "engine/content/callback_list.h"

#include <algorithm>

#include "engine/content/asset.h"
#include "engine/core/component.h"
#include "engine/core/detail/small_list.h"
#include "engine/core/scene_object.h"

namespace engine {

CallbackList::Id CallbackList::add(std::function<void()> fn) {
    // Removing listeners does not turn the counter back, so an old id cannot come to mean a later
    // listener of this list.
    Id id = nextId_++;
    entries_.push_back(std::make_shared<const Entry>(Entry{id, std::move(fn), std::nullopt}));
    return id;
}

void CallbackList::addAuthored(Authored listener) {
    // Takes an id from the same counter but does not return it, so callers have no id to pass to
    // remove() for this listener.
    entries_.push_back(std::make_shared<const Entry>(Entry{nextId_++, {}, std::move(listener)}));
}

bool CallbackList::remove(Id id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void CallbackList::removeAll() {
    entries_.clear();
}

const std::vector<CallbackList::Authored> CallbackList::authored() const {
    std::vector<Authored> out;
    for (const auto& e : entries_)
        if (e->authored) out.push_back(*e->authored);
    return out;
}

void CallbackList::invoke() const {
    // A listener may change this list, or destroy its owner; run a copy.
    detail::SmallList<std::shared_ptr<const Entry>, 8> snapshot;
    // Copies pointers only. Each one keeps its entry alive, so a listener may remove itself while
    // its own function is still running.
    for (const auto& e : entries_) snapshot.push_back(e);
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const Entry& e = *snapshot[i];
        if (e.fn) {
            e.fn();
            continue;
        }
        const Authored& a = *e.authored;
        SceneObject* target = a.target.get();
        // The handle is resolved just before the call, so a target destroyed by an earlier
        // listener of this same run is skipped too.
        if (!target) continue;
        for (const auto& c : target->components()) {
            if (a.component->isInstance(*c)) {
                a.method->invoke(static_cast<Component*>(c.get()), a.argument);
                // Only the first matching component is called. Leaving at once also matters
                // because the method may change the target's components or destroy it, and the
                // loop must not touch that list afterwards.
                break;
            }
        }
    }
}

namespace {
const char* kShape =
    "a listener {\"target\": \"objectId\", \"component\": \"Type\", \"method\": \"Name\"} with an optional "
    "\"argument\"";

MethodArgument readArgument(const Json& v, const MethodInfo& method, ReadContext& ctx) {
    // The method's declared kind picks the reader, not the JSON value: 2 goes through the int
    // reader for an Int method and the float reader for a Float one.
    switch (method.argument) {
        case ArgumentKind::None:
            return std::monostate{};
        case ArgumentKind::Int: {
            int i = 0;
            FieldTraits<int>::read(v, i, ctx);
            return i;
        }
        case ArgumentKind::Float: {
            float f = 0;
            FieldTraits<float>::read(v, f, ctx);
            return f;
        }
        case ArgumentKind::Bool: {
            bool b = false;
            FieldTraits<bool>::read(v, b, ctx);
            return b;
        }
        case ArgumentKind::String: {
            std::string s;
            FieldTraits<std::string>::read(v, s, ctx);
            return s;
        }
        case ArgumentKind::Object: {
            Handle<SceneObject> h;
            FieldTraits<Handle<SceneObject>>::read(v, h, ctx);
            return h;
        }
        case ArgumentKind::Asset: {
            // Loaded with the template that holds the listener (or, while a
            // load lists what that needs, only listed).
            if (!v.is_string()) ctx.path.expected("a resource path such as \"Timelines/Level_3/haul\"", v);
            // The path is put in a shared string once, so an Asset built from this argument at
            // each call can share it instead of copying the text.
            AssetArgument a{nullptr, std::make_shared<const std::string>(v.get<std::string>())};
            a.data = detail::loadAssetForField(method.assetType, *a.path, ctx);
            return a;
        }
    }
    return std::monostate{};
}
}  // namespace

void FieldTraits<CallbackList>::read(const Json& v, CallbackList& out, ReadContext& ctx) {
    if (!v.is_array()) ctx.path.expected("a list of listeners", v);
    // Old listeners go only once the value is known to be a list. An error further on leaves the
    // new ones read so far: if the third is bad, out holds two.
    out.removeAll();
    for (std::size_t i = 0; i < v.size(); ++i) {
        JsonPath::Scope scope(ctx.path, i);
        const Json& l = v[i];
        if (!l.is_object() || !l.contains("target") || !l.contains("component") || !l.contains("method"))
            ctx.path.expected(kShape, l);
        // Unknown keys are refused so that a misspelt "argument" is reported instead of being
        // ignored.
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument") {
                JsonPath::Scope s(ctx.path, it.key());
                ctx.path.fail("unknown key '" + it.key() + "' in a listener");
            }
        // The steps below depend on each other: the method is looked up in the component type, the
        // target is tested against that type, and the argument is read by the method's kind. Their
        // order in the JSON does not matter.
        CallbackList::Authored a;
        {
            JsonPath::Scope s(ctx.path, "component");
            if (!l["component"].is_string()) ctx.path.expected("a component type name", l["component"]);
            a.component = TypeRegistry::instance().component(l["component"].get<std::string>());
            if (!a.component) ctx.path.fail("unknown component type '" + l["component"].get<std::string>() + "'");
        }
        {
            JsonPath::Scope s(ctx.path, "method");
            if (!l["method"].is_string()) ctx.path.expected("a method name", l["method"]);
            a.method = a.component->findMethod(l["method"].get<std::string>());
            if (!a.method)
                ctx.path.fail("'" + a.component->name + "' has no callable method '" + l["method"].get<std::string>() +
                              "'");
        }
        {
            JsonPath::Scope s(ctx.path, "target");
            // A plain id is shorthand: "door" becomes {"ref": "door"}. Any other value is passed
            // on as it stands, for the reference reader to judge.
            Json ref = l["target"].is_string() ? Json{{"ref", l["target"]}} : l["target"];
            const ComponentType* type = a.component;
            auto test = [type](const Component& c) { return type->isInstance(c); };
            a.target = detail::readObjectReference(ref, ctx, test, "an object with the listener's component");
        }
        // Presence counts, not the value: even "argument": null is refused for a method that takes
        // none.
        if (a.method->argument == ArgumentKind::None && l.contains("argument")) {
            JsonPath::Scope s(ctx.path, "argument");
            ctx.path.fail("the method '" + a.method->name + "' takes no argument");
        }
        if (a.method->argument != ArgumentKind::None) {
            JsonPath::Scope s(ctx.path, "argument");
            if (!l.contains("argument"))
                ctx.path.fail(std::string("the method '") + a.method->name +
                              "' needs an argument: " + toString(a.method->argument));
            a.argument = readArgument(l["argument"], *a.method, ctx);
        }
        out.addAuthored(std::move(a));
    }
}

Json FieldTraits<CallbackList>::write(const CallbackList& list, WriteContext& ctx) {
    Json out = Json::array();
    for (const auto& a : list.authored()) {
        Json target = detail::writeObjectReference(a.target.get(), ctx);
        // Undoes the shorthand of read(): {"ref": "door"} is written as "door". A target that
        // gives no reference object is written as null.
        Json l = {{"target", target.is_object() ? target["ref"] : Json()},
                  {"component", a.component->name},
                  {"method", a.method->name}};
        // An object argument keeps its full reference form, unlike the target, and an asset is
        // written as its path. No argument means no key at all, since read() refuses the key for
        // such a method.
        std::visit(
            [&](const auto& arg) {
                using A = std::decay_t<decltype(arg)>;
                if constexpr (std::is_same_v<A, Handle<SceneObject>>)
                    l["argument"] = detail::writeObjectReference(arg.get(), ctx);
                else if constexpr (std::is_same_v<A, AssetArgument>)
                    l["argument"] = arg.path ? *arg.path : std::string();
                else if constexpr (!std::is_same_v<A, std::monostate>)
                    l["argument"] = arg;
            },
            a.argument);
        out.push_back(l);
    }
    return out;
}

}  // namespace engine
