/*
 * Keeps the registry of reflected types and drives reading, checking and writing their fields.
 * Components and records wait as pending jobs after registration and are built when a lookup first
 * needs them, so lookups change the registry, and they take no lock. RecordType matches JSON keys
 * to FieldInfo entries, whose functions lead into FieldTraits; those come back to the detail
 * functions here for nested records, enumerations and object references. Checking takes the same
 * path with ReadContext::validating set.
 */
#include "engine/content/reflection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

const char* toString(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "a whole number";
        case ArgumentKind::Float:
            return "a number";
        case ArgumentKind::Bool:
            return "true or false";
        case ArgumentKind::String:
            return "a text";
        case ArgumentKind::Object:
            return "an object reference";
        case ArgumentKind::Asset:
            return "a resource path";
    }
    return "?";
}

const FieldInfo* RecordType::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* RecordType::findMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

std::string RecordType::fieldNames() const {
    if (fields.empty()) return "none";
    std::string out;
    for (const auto& f : fields) out += (out.empty() ? "" : ", ") + f.name;
    return out;
}

// Walks the keys of the JSON, not the type's fields, so a field the JSON leaves out keeps its
// value. A null `owner` means check only.
void RecordType::readFields(void* owner, const Json& values, ReadContext& ctx) const {
    if (!values.is_object()) ctx.path.expected("an object of " + name + " fields", values);
    for (auto it = values.begin(); it != values.end(); ++it) {
        JsonPath::Scope scope(ctx.path, it.key());
        const FieldInfo* f = findField(it.key());
        if (!f) ctx.path.fail("unknown field '" + it.key() + "' of " + name + " (its fields: " + fieldNames() + ")");
        // check() reads into a throwaway value, so it needs no owner.
        if (ctx.validating || !owner)
            f->check(it.value(), ctx);
        else
            f->read(owner, it.value(), ctx);
    }
    // Runs after the last field, so the callback sees a complete record; records nested in it have
    // had their own callback by then.
    if (owner && afterRead && !ctx.validating) afterRead(owner);
}

void RecordType::checkFields(const Json& values, ReadContext& ctx) const {
    // The old value is put back instead of false because checks nest: readRecord calls this for an
    // inner record while the outer check is still going on. Clearing the flag would make the outer
    // record's remaining references ask for built objects.
    bool was = ctx.validating;
    ctx.validating = true;
    readFields(nullptr, values, ctx);
    ctx.validating = was;
}

Json RecordType::writeFields(const void* owner, WriteContext& ctx) const {
    // Must come first, since the callback may update the fields about to be written. It takes a
    // mutable pointer, hence the cast.
    if (beforeWrite) beforeWrite(const_cast<void*>(owner));
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.write(owner, ctx);
    return out;
}

const Component& ComponentType::prototype() const {
    if (!prototype_) prototype_ = create();
    return *prototype_;
}

Component* ComponentType::addTo(SceneObject& object) const {
    return object.addComponent(*this);
}

const std::int64_t* EnumType::find(std::string_view n) const {
    for (const auto& [k, v] : values)
        if (k == n) return &v;
    return nullptr;
}

// When two names share a value, the one registered first is returned.
const std::string* EnumType::nameOf(std::int64_t value) const {
    for (const auto& [k, v] : values)
        if (v == value) return &k;
    return nullptr;
}

std::string EnumType::names() const {
    std::string out;
    for (const auto& [k, v] : values) out += (out.empty() ? "" : ", ") + k;
    return out;
}

TypeRegistry& TypeRegistry::instance() {
    // Created on first use, so registrations during static initialisation find it ready whatever
    // order the source files run in.
    static TypeRegistry r;
    return r;
}

void TypeRegistry::addPending(std::type_index type, Pending p) {
    // component(name) finds types through this map, so a component name must belong to one type.
    // Registering the same type again passes. Record names are not compared.
    if (p.isComponent) {
        auto [it, inserted] = componentNames_.emplace(p.name, type);
        if (!inserted && it->second != type) {
            // Static initialisation: no log exists yet.
            std::fprintf(stderr, "Two component types are registered as '%s'.\n", p.name.c_str());
            std::abort();
        }
    }
    pending_.insert_or_assign(type, std::move(p));
}

RecordType* TypeRegistry::built(std::type_index type) {
    if (auto it = built_.find(type); it != built_.end()) return it->second.get();
    auto p = pending_.find(type);
    if (p == pending_.end()) return nullptr;
    // The job leaves pending_ before it runs because building can re-enter this function: base()
    // asks for the base type, which removes its own entry. A type asked for during its own build
    // therefore gives null instead of recursing forever.
    Pending job = std::move(p->second);
    pending_.erase(p);
    auto made = job.build(*this);
    RecordType* raw = made.get();
    built_[type] = std::move(made);
    return raw;
}

// Starts from begin() each time, since building one type may remove others from pending_ and leave
// a kept iterator dangling.
void TypeRegistry::buildAll() {
    while (!pending_.empty()) built(pending_.begin()->first);
}

const ComponentType* TypeRegistry::component(std::string_view name) {
    auto it = componentNames_.find(name);
    return it == componentNames_.end() ? nullptr : component(it->second);
}

const ComponentType* TypeRegistry::component(std::type_index type) {
    return dynamic_cast<const ComponentType*>(built(type));
}

const RecordType* TypeRegistry::record(std::type_index type) {
    RecordType* r = built(type);
    return r && !dynamic_cast<ComponentType*>(r) ? r : nullptr;
}

const RecordType* TypeRegistry::record(std::string_view name) {
    // Records have no index by name, so all pending types are built and searched. A component of
    // the same name is passed over.
    buildAll();
    for (const auto& [type, t] : built_)
        if (t->name == name && !dynamic_cast<ComponentType*>(t.get())) return t.get();
    return nullptr;
}

const EnumType* TypeRegistry::enumeration(std::type_index type) {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<const ComponentType*> TypeRegistry::components() {
    buildAll();
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : componentNames_) out.push_back(component(type));
    return out;
}

Component* SceneObject::addComponent(const ComponentType& type) {
    return attach(type.create(), &type, type.hooks);
}

namespace detail {

JsonPath& pathOf(ReadContext& ctx) {
    return ctx.path;
}

namespace {
std::string numberText(double v) {
    char text[32];
    // Ten significant digits without trailing zeros: 600 prints as "600" and 0.001 as "0.001".
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}
}  // namespace

void checkRange(const Json& v, const FieldRange& range, ReadContext& ctx) {
    auto inRange = [&](const Json& n) {
        // A value that is not a number passes, because the field's own read runs next and reports
        // the wrong kind.
        return !n.is_number() || (n.get<double>() >= range.min && n.get<double>() <= range.max);
    };
    bool fits = inRange(v);
    // With kSeconds, [0.5, 700] fails on 700, while an empty list passes.
    if (v.is_array()) fits = std::all_of(v.begin(), v.end(), inRange);
    if (!fits)
        ctx.path.expected(std::string(v.is_array() ? "numbers, each " : "") + range.what + " from " +
                              numberText(range.min) + " to " + numberText(range.max),
                          v);
}

void readRecord(std::type_index type, const char* cppName, void* target, const Json& v, ReadContext& ctx) {
    const RecordType* r = TypeRegistry::instance().record(type);
    ENGINE_ASSERT(r, std::string("the record type ") + cppName + " is used as a field but was never registered");
    if (ctx.validating)
        r->checkFields(v, ctx);
    else
        r->readFields(target, v, ctx);
}

Json writeRecord(std::type_index type, const char* cppName, const void* source, WriteContext& ctx) {
    const RecordType* r = TypeRegistry::instance().record(type);
    ENGINE_ASSERT(r, std::string("the record type ") + cppName + " is used as a field but was never registered");
    return r->writeFields(source, ctx);
}

std::int64_t readEnum(std::type_index type, const char* cppName, const Json& v, ReadContext& ctx) {
    const EnumType* e = TypeRegistry::instance().enumeration(type);
    ENGINE_ASSERT(e, std::string("the enumeration ") + cppName + " is used as a field but was never registered");
    if (!v.is_string()) ctx.path.expected("one of the names " + e->names(), v);
    const std::int64_t* value = e->find(v.get<std::string>());
    if (!value) ctx.path.expected("one of the names " + e->names(), v);
    return *value;
}

Json writeEnum(std::type_index type, std::int64_t value) {
    const EnumType* e = TypeRegistry::instance().enumeration(type);
    // Unlike reading, writing does not insist on registration: an unknown enumeration or a value
    // without a name goes out as its number.
    const std::string* n = e ? e->nameOf(value) : nullptr;
    if (n) return *n;
    return value;
}

SceneObject* readObjectReference(const Json& v, ReadContext& ctx, const std::function<bool(const Component&)>& test,
                                 const char* what) {
    if (v.is_null()) return nullptr;
    // Exactly one key is allowed, so {"ref": "a", "x": 1} is refused. contains() must precede
    // v["ref"], which needs the key to exist.
    if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string())
        ctx.path.expected(std::string("a reference {\"ref\": \"objectId\"} to ") + what + ", or null", v);
    std::string id = v["ref"].get<std::string>();
    if (!ctx.references) ctx.path.fail("object references are only possible inside templates and scenes");
    if (ctx.validating) {
        // Asked first without a test, so that a missing object and a missing component give
        // different messages.
        if (!ctx.references->check(id, {})) ctx.path.fail("no object has the id '" + id + "' in this file");
        if (test && !ctx.references->check(id, test))
            ctx.path.fail("the object '" + id + "' has no component of the type this field needs");
        return nullptr;
    }
    SceneObject* o = ctx.references->object(id);
    if (!o) ctx.path.fail("no object has the id '" + id + "' in this file");
    if (test && !firstComponent(*o, test))
        ctx.path.fail("the object '" + id + "' has no component of the type this field needs");
    return o;
}

Json writeObjectReference(const SceneObject* o, WriteContext& ctx) {
    // JsonIO::toJson leaves idOf empty, so references are written as null there.
    if (!o || !ctx.idOf) return nullptr;
    std::string id = ctx.idOf(*o);
    if (id.empty()) return nullptr;
    return Json{{"ref", id}};
}

Component* firstComponent(SceneObject& o, const std::function<bool(const Component&)>& test) {
    // `test` must not be empty: calling an empty std::function throws.
    for (const auto& c : o.components())
        if (test(*c)) return c.get();
    return nullptr;
}

SceneObject* objectOf(const Component* c) {
    return c ? &c->object() : nullptr;
}

}  // namespace detail

void FieldTraits<Color>::read(const Json& v, Color& out, ReadContext& ctx) {
    const char* what = "a colour [r, g, b, a] with values 0..1, or \"#rrggbb\" / \"#rrggbbaa\"";
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        unsigned parts[4] = {0, 0, 0, 255};
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // "#ff8000" has (7 - 1) / 2 = 3 pairs, giving 255, 128 and 0, with alpha left at 255. `ok`
        // comes first in the condition, so a string of the wrong length, even an empty one whose
        // size() - 1 would wrap around, does not enter the loop.
        for (std::size_t i = 0; ok && i < (s.size() - 1) / 2; ++i) {
            int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
            ok = hi >= 0 && lo >= 0;
            parts[i] = static_cast<unsigned>(hi * 16 + lo);
        }
        if (!ok) ctx.path.expected(what, v);
        out = Color::rgba8(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                           static_cast<std::uint8_t>(parts[2]), static_cast<std::uint8_t>(parts[3]));
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.path.expected(what, v);
    // A list of three numbers leaves alpha at 1.
    float f[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!detail::fitsFloat(v[i])) ctx.path.expected(what, v);
        f[i] = v[i].get<float>();
    }
    out = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
