#pragma once
// Templates and scenes: stored object hierarchies in JSON, checked in full
// when loaded. A template file is one object; a scene file lists several:
//
//     {"name": "Door", "id": "door", "active": true, "tag": "Untagged",
//      "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Door", "enabled": true, "fields": {"hinge": {"ref": "hinge"}}}],
//      "children": [{"name": "Hinge", "id": "hinge"},
//                   {"template": "Prefabs/Handle", "name": "Knob", "position": [0.4, 1, 0]}]}
//
//     {"objects": [ {...}, {...} ]}
//
// Everything but "name" is optional. "id" names an object for references
// within the same file. A node with "template" places a copy of another
// template (its name, id, active flag, tag and placement may be given).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/math/math.h"

namespace engine {

class Engine;
class SceneObject;
struct ComponentType;
class Template;

struct TemplateNode {
    struct ComponentEntry {
        const ComponentType* type = nullptr;
        bool enabled = true;
        Json fields = Json::object();
        std::string pointer;  // where the entry's fields are, for messages
    };
    std::string name;
    std::string id;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position, rotation, scale;
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
    std::shared_ptr<const Template> nested;
    std::string pointer;
};

class Template {
  public:
    // Parses and checks `text`; throws ContentError with the place of the
    // first problem. Nested templates are loaded through the engine.
    static std::shared_ptr<const Template> parse(const std::string& path, const std::string& text, Engine& engine);

    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    const std::vector<TemplateNode>& roots() const { return roots_; }
    bool isScene() const { return isScene_; }

    // Builds the roots under `parent` (or at the root) and activates them:
    // awake and onEnable run before this returns. Null, with an error in
    // the log, when a field cannot be applied.
    std::vector<SceneObject*> instantiate(Engine& engine, SceneObject* parent, bool cloneNames) const;

  private:
    friend class TemplateParser;
    std::string path_;
    std::string file_;
    std::vector<TemplateNode> roots_;
    bool isScene_ = false;
};

}  // namespace engine
