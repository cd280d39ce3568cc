/*
 * Turns template and scene JSON into a checked tree of nodes, then builds live objects from that
 * tree. TemplateParser reads the whole file first, collects its ids and only then checks component
 * fields, so a reference may name an object further down. Builder works in the same two steps: it
 * creates the objects and records their ids, and applies field values once all the objects exist.
 * Each file has its own id scope, so a nested template resolves references among its own objects.
 */
#include "engine/content/template.h"

#include <algorithm>
#include <map>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/core/component.h"
#include "engine/core/detail/world.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// The unknown key message in parseNode spells these names out again, so a new key has to be added
// in both places.
const char* const kNodeKeys[] = {"name",     "id",    "active",     "tag",      "position",
                                 "rotation", "scale", "components", "children", "template"};

// Fills the optional only after a successful read. An absent vector has to stay distinct from a
// zero one, because build() leaves the transform alone when the optional is empty.
void readVec3(const Json& v, std::optional<Vec3>& out, ReadContext& ctx) {
    Vec3 tmp;
    FieldTraits<Vec3>::read(v, tmp, ctx);
    out = tmp;
}

// Object ids of one file, for checking references before anything is built.
class NodeIds final : public ReferenceResolver {
  public:
    // Keeps pointers into the node tree, so the tree must not move or grow while this object is in
    // use. Nodes of nested templates are not entered; their ids belong to another file.
    void collect(const TemplateNode& n) {
        if (!n.id.empty()) ids_[n.id] = &n;
        for (const auto& c : n.children) collect(c);
    }
    const TemplateNode* find(std::string_view id) const {
        auto it = ids_.find(std::string(id));
        return it == ids_.end() ? nullptr : it->second;
    }
    SceneObject* object(std::string_view) override { return nullptr; }
    // An id is enough when no test is given; otherwise a component type on the object must pass
    // it. Nothing is built yet, so the test runs on the type's prototype. A node that places a
    // template has no components itself, so the loop goes down, through several templates if need
    // be, to a root that does not nest another.
    bool check(std::string_view id, const std::function<bool(const Component&)>& test) override {
        const TemplateNode* n = find(id);
        if (!n) return false;
        if (!test) return true;
        while (n->nested) n = &n->nested->roots().front();
        for (const auto& c : n->components)
            if (test(c.type->prototype())) return true;
        return false;
    }

  private:
    std::map<std::string, const TemplateNode*, std::less<>> ids_;
};

// Object ids of one file, once built.
class BuiltIds final : public ReferenceResolver {
  public:
    std::map<std::string, SceneObject*, std::less<>> ids;
    SceneObject* object(std::string_view id) override {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second;
    }
    bool check(std::string_view id, const std::function<bool(const Component&)>&) override {
        return ids.find(id) != ids.end();
    }
};

}  // namespace

class TemplateParser {
  public:
    TemplateParser(Engine& engine, Template& t) : engine_(engine), t_(t) {}

    void parse(const Json& doc) {
        ReadContext ctx;
        ctx.engine = &engine_;
        if (!doc.is_object()) ctx.path.expected("an object (a template) or {\"objects\": [...]} (a scene)", doc);
        // The key "objects" alone decides between scene and template. {"objects": [], "name": "A"}
        // fails on the name, while {"objects": []} passes and leaves no roots. A template ends up
        // with exactly one root, which the code for nested templates relies on when it calls
        // front().
        if (doc.contains("objects")) {
            t_.isScene_ = true;
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (it.key() != "objects") {
                    JsonPath::Scope s(ctx.path, it.key());
                    ctx.path.fail("a scene file holds only \"objects\"");
                }
            JsonPath::Scope s(ctx.path, "objects");
            const Json& list = doc["objects"];
            if (!list.is_array()) ctx.path.expected("a list of objects", list);
            for (std::size_t i = 0; i < list.size(); ++i) {
                JsonPath::Scope item(ctx.path, i);
                t_.roots_.push_back(parseNode(list[i], ctx));
            }
        } else {
            t_.roots_.push_back(parseNode(doc, ctx));
        }
        // When a door's component refers to the id of its hinge, a child, the hinge is parsed
        // after that component, so the lookup has to wait until here. The roots are complete by
        // now as well, so the addresses NodeIds keeps stay valid.
        NodeIds ids;
        for (const auto& r : t_.roots_) ids.collect(r);
        ctx.references = &ids;
        ctx.validating = true;
        for (const auto& r : t_.roots_) checkFields(r, ctx);
    }

  private:
    TemplateNode parseNode(const Json& v, ReadContext& ctx) {
        TemplateNode n;
        n.pointer = ctx.path.pointer();
        if (!v.is_object()) ctx.path.expected("an object node {\"name\": ...}", v);
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys)) {
                JsonPath::Scope s(ctx.path, it.key());
                ctx.path.fail("unknown key '" + it.key() +
                              "' (an object has name, id, active, tag, position, rotation, scale, components, "
                              "children or template)");
            }
        }
        auto text = [&](const char* key, std::string& out) {
            if (!v.contains(key)) return;
            JsonPath::Scope s(ctx.path, key);
            FieldTraits<std::string>::read(v[key], out, ctx);
        };
        text("name", n.name);
        text("id", n.id);
        if (v.contains("tag")) {
            std::string tag;
            text("tag", tag);
            n.tag = tag;
        }
        if (v.contains("active")) {
            JsonPath::Scope s(ctx.path, "active");
            bool a = true;
            FieldTraits<bool>::read(v["active"], a, ctx);
            n.active = a;
        }
        for (auto [key, slot] :
             {std::pair{"position", &n.position}, std::pair{"rotation", &n.rotation}, std::pair{"scale", &n.scale}}) {
            if (!v.contains(key)) continue;
            JsonPath::Scope s(ctx.path, key);
            readVec3(v[key], *slot, ctx);
        }
        if (v.contains("template")) {
            for (const char* k : {"components", "children"})
                if (v.contains(k)) {
                    JsonPath::Scope s(ctx.path, k);
                    ctx.path.fail("a node that places a template has no components or children of its own");
                }
            JsonPath::Scope s(ctx.path, "template");
            std::string path;
            FieldTraits<std::string>::read(v["template"], path, ctx);
            // tryLoad reports failure through its result, so the error is raised again here with
            // the place in this file that names the template.
            auto attempt = engine_.resources().tryLoad(typeid(Template), path);
            if (!attempt.asset) ctx.path.fail(attempt.error);
            n.nested = std::static_pointer_cast<const Template>(attempt.asset);
            if (n.nested->isScene()) ctx.path.fail("'" + path + "' is a scene, not a template");
            if (n.name.empty()) n.name = n.nested->roots().front().name;
            // Returning here skips the name check below: a placed template without a name has just
            // taken the one of its root.
            return n;
        }
        if (!v.contains("name")) ctx.path.fail("an object needs a \"name\"");
        if (v.contains("components")) {
            JsonPath::Scope s(ctx.path, "components");
            const Json& list = v["components"];
            if (!list.is_array()) ctx.path.expected("a list of components", list);
            for (std::size_t i = 0; i < list.size(); ++i) {
                JsonPath::Scope item(ctx.path, i);
                n.components.push_back(parseComponent(list[i], ctx));
            }
        }
        if (v.contains("children")) {
            JsonPath::Scope s(ctx.path, "children");
            const Json& list = v["children"];
            if (!list.is_array()) ctx.path.expected("a list of objects", list);
            for (std::size_t i = 0; i < list.size(); ++i) {
                JsonPath::Scope item(ctx.path, i);
                n.children.push_back(parseNode(list[i], ctx));
            }
        }
        return n;
    }

    TemplateNode::ComponentEntry parseComponent(const Json& v, ReadContext& ctx) {
        TemplateNode::ComponentEntry e;
        if (!v.is_object() || !v.contains("type"))
            ctx.path.expected("a component {\"type\": \"Name\", \"fields\": {...}}", v);
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                JsonPath::Scope s(ctx.path, it.key());
                ctx.path.fail("unknown key '" + it.key() + "' (a component has type, enabled and fields)");
            }
        {
            JsonPath::Scope s(ctx.path, "type");
            std::string name;
            FieldTraits<std::string>::read(v["type"], name, ctx);
            e.type = TypeRegistry::instance().component(name);
            if (!e.type) ctx.path.fail("unknown component type '" + name + "'");
        }
        if (v.contains("enabled")) {
            JsonPath::Scope s(ctx.path, "enabled");
            FieldTraits<bool>::read(v["enabled"], e.enabled, ctx);
        }
        if (v.contains("fields")) {
            e.fields = v["fields"];
            JsonPath::Scope s(ctx.path, "fields");
            if (!e.fields.is_object()) ctx.path.expected("an object of field values", e.fields);
        }
        {
            // The pointer is recorded even when the component has no fields, because checkFields
            // and applyFields start their error paths from it after ctx has moved on.
            JsonPath::Scope s(ctx.path, "fields");
            e.pointer = ctx.path.pointer();
        }
        return e;
    }

    // Nested templates need no special case, as the nodes that place them have no components or
    // children; references inside them are a matter for their own file's ids.
    void checkFields(const TemplateNode& n, ReadContext& ctx) {
        for (const auto& c : n.components) {
            ReadContext local;
            local.path = JsonPath(c.pointer);
            local.engine = ctx.engine;
            local.references = ctx.references;
            local.validating = true;
            c.type->checkFields(c.fields, local);
        }
        for (const auto& child : n.children) checkFields(child, ctx);
    }

    Engine& engine_;
    Template& t_;
};

std::shared_ptr<const Template> Template::parse(const std::string& path, const std::string& text, Engine& engine) {
    auto t = std::make_shared<Template>();
    t->path_ = path;
    t->file_ = engine.resources().displayName(path + ".json");
    TemplateParser(engine, *t).parse(parseJson(text));
    return t;
}

namespace {

// Holds plain pointers: the entry lives in the template and the ids in the builder or in
// instantiate(), so both must outlast applyFields().
struct PendingFields {
    Component* component;
    const TemplateNode::ComponentEntry* entry;
    BuiltIds* ids;
};

class Builder {
  public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    SceneObject& build(const TemplateNode& n, SceneObject* parent, BuiltIds& ids) {
        SceneObject* o;
        if (n.nested) {
            // The map sits behind a unique_ptr because deeper nesting may grow files_ while this
            // build runs, and pending_ keeps the map's address until the fields are applied.
            auto& nestedIds = files_.emplace_back(std::make_unique<BuiltIds>());
            o = &build(n.nested->roots().front(), parent, *nestedIds);
            o->setName(n.name);
        } else {
            o = &engine_.world().create(n.name, parent, false);
            for (const auto& c : n.components) {
                Component* comp = o->addComponent(*c.type);
                if (!c.enabled) comp->setEnabled(false);
                pending_.push_back({comp, &c, &ids});
            }
            for (const auto& child : n.children) build(child, o, ids);
        }
        // These run after the nested build, so the placing node wins: a root stored at scale 2 and
        // placed with scale 3 ends at 3, and placed without a scale it stays at 2.
        if (n.tag) o->setTag(*n.tag);
        if (n.active) o->setActive(*n.active);
        if (n.position) o->transform().setLocalPosition(*n.position);
        if (n.rotation) o->transform().setLocalEulerAngles(*n.rotation);
        if (n.scale) o->transform().setLocalScale(*n.scale);
        // For a placed template this enters its root under the placing node's id in the outer
        // file; the root's own id, if it has one, went into the nested map.
        if (!n.id.empty()) ids.ids[n.id] = o;
        return *o;
    }

    void applyFields() {
        for (const auto& p : pending_) {
            ReadContext ctx;
            ctx.path = JsonPath(p.entry->pointer);
            ctx.engine = &engine_;
            ctx.references = p.ids;
            p.entry->type->readFields(p.component, p.entry->fields, ctx);
        }
    }

  private:
    Engine& engine_;
    std::vector<PendingFields> pending_;
    std::vector<std::unique_ptr<BuiltIds>> files_;
};

}  // namespace

// Roots are built without the parent and joined to it only after all fields were applied, so a
// ContentError from a single field discards all the roots and gives an empty result. A scene
// without roots gives an empty result too, but logs nothing.
std::vector<SceneObject*> Template::instantiate(Engine& engine, SceneObject* parent, bool cloneNames) const {
    Builder builder(engine);
    BuiltIds ids;
    std::vector<SceneObject*> made;
    for (const auto& r : roots_) made.push_back(&builder.build(r, nullptr, ids));
    try {
        builder.applyFields();
    } catch (const ContentError& e) {
        Log::error(file_ + ": " + e.what());
        for (SceneObject* o : made) engine.world().discard(*o);
        return {};
    }
    for (SceneObject* o : made) {
        // Renaming comes before attachTree, so whatever runs during the attachment already sees
        // "Door(Clone)" rather than "Door".
        if (cloneNames) o->setName(o->name() + "(Clone)");
        engine.world().attachTree(*o, parent);
    }
    return made;
}

}  // namespace engine
