/*
 * Runs a scene load as a queue of steps and fills that queue from the JSON files the scene names.
 * addNeedsSteps() queues a single sliced step that walks those files depth first, a batch per
 * slice; its last slice appends the loading steps to the same queue, so the total grows at that
 * point. Component types take part through a registry of preparers keyed by type name, which the
 * walk consults for the components it meets. The walk gathers only types and paths, passing over
 * what it cannot read.
 */
#include "engine/content/scene_preparation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/content/asset.h"
#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"

namespace engine {

void ScenePreparation::add(std::string what, std::function<void()> run) {
    steps_.push_back({std::move(what),
                      [run = std::move(run)] {
                          // An empty function still counts as a step: it finishes at once and
                          // moves progress on.
                          if (run) run();
                          return 1.0f;
                      },
                      false});
}

void ScenePreparation::addInSlices(std::string what, std::function<float()> slice) {
    steps_.push_back({std::move(what), std::move(slice), true});
}

bool ScenePreparation::has(std::string_view what) const {
    for (const auto& s : steps_)
        if (s.what == what) return true;
    return false;
}

bool ScenePreparation::runNext() {
    if (finished()) return false;
    // A step that waits on the preparation running it would never end.
    ENGINE_ASSERT(!running_, "a step of a scene preparation ran that same preparation; it would wait on itself");
    // The step may add steps, which moves the list: run a copy.
    std::function<float()> run = steps_[done_].run;
    // Clears the flag on every way out, exceptions included; a flag left set would trip the
    // assertion above on the next call. A step that throws leaves done_ as it was, so the next
    // call runs that same step again.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    const float part = run ? run() : 1.0f;
    if (part >= 1.0f) {
        ++done_;
        partDone_ = 0;
    } else {
        // Within a step the part done never falls: after a slice returns 0.4, one returning 0.3
        // leaves 0.4, and a negative value counts as 0.
        partDone_ = std::max(partDone_, std::max(part, 0.0f));
    }
    return true;
}

float ScenePreparation::progress() const {
    // An empty list counts as complete, which also keeps the division below from being 0/0.
    if (steps_.empty()) return 1.0f;
    if (finished()) return 1.0f;
    // The value can drop when a running step appends others: 2 of 4 done is 0.5, but if the third
    // step adds four more, its end gives 3/8 = 0.375.
    return (static_cast<float>(done_) + partDone_) / static_cast<float>(steps_.size());
}

namespace {
struct Preparer {
    ComponentPreparer prepare;
    PreparedTemplates mayPrepare;
};
// Built on first use, so registrations made by static initialisers in other source files work in
// whatever order those run. The transparent comparator lets a string_view be looked up without
// making a string.
std::map<std::string, Preparer, std::less<>>& preparers() {
    static std::map<std::string, Preparer, std::less<>> m;
    return m;
}
}  // namespace

bool addComponentPreparer(std::string componentType, ComponentPreparer preparer, PreparedTemplates mayPrepare) {
    // Registering a type again replaces its entry in place. Entries are never erased and map nodes
    // do not move, so pointers returned by the two find functions stay valid as more types are
    // added.
    preparers()[std::move(componentType)] = {std::move(preparer), std::move(mayPrepare)};
    return true;
}

const ComponentPreparer* findComponentPreparer(std::string_view componentType) {
    auto it = preparers().find(componentType);
    return it == preparers().end() ? nullptr : &it->second.prepare;
}

const PreparedTemplates* findPreparedTemplates(std::string_view componentType) {
    auto it = preparers().find(componentType);
    return it == preparers().end() || !it->second.mayPrepare ? nullptr : &it->second.mayPrepare;
}

std::vector<std::string> ScenePreparation::names() const {
    std::vector<std::string> out;
    for (const auto& s : steps_) out.push_back(s.what);
    return out;
}

namespace {

// Every object id is taken as present: references are checked when the
// file is really loaded.
class AnyIds final : public ReferenceResolver {
  public:
    SceneObject* object(std::string_view) override { return nullptr; }
    bool check(std::string_view, const std::function<bool(const Component&)>&) override { return true; }
};

using ComponentSeen = std::function<void(const ComponentPreparer&, const Json& fields)>;

// Walks the files depth first, one file read at a time (step()), so that a
// load can spread the listing over frames; what a file names comes before it.
class NeedsLister {
  public:
    NeedsLister(Engine& engine, ComponentSeen onComponent) : engine_(engine), onComponent_(std::move(onComponent)) {}

    void start(std::type_index type, const std::string& path) { enter(type, path); }

    // Reads files until about `bytes` of them are read (at least one); true
    // once everything is listed.
    bool step(std::size_t bytes) {
        read_ = 0;
        // An explicit stack in place of recursion lets the walk stop after any file and resume in
        // a later call. Each pass expands the top entry, enters its next child, or emits it once
        // no children are left.
        while (!stack_.empty()) {
            Entry& top = stack_.back();
            if (!top.expanded) {
                top.expanded = true;
                expand(top);
                // Checked only after a file is read, so one large file can overshoot the budget.
                // The entry just expanded is still on the stack, so this returns false; true comes
                // only once the loop has emptied the stack.
                if (read_ >= bytes) return stack_.empty();
                continue;
            }
            if (top.next < top.children.size()) {
                // Copied out, and the index advanced, before enter() is called: that may grow
                // stack_ and leave `top` dangling.
                AssetReference child = top.children[top.next++];
                enter(child.type, child.path);
                continue;
            }
            // Emitted after its children. If A names B and C, and B names C, the order is C, B, A;
            // A's own mention of C is skipped as already seen.
            order_.push_back({top.type, top.path});
            stack_.pop_back();
        }
        return true;
    }

    std::vector<AssetReference> take() { return std::move(order_); }

  private:
    struct Entry {
        std::type_index type;
        std::string path;
        bool expanded = false;
        std::vector<AssetReference> children;  // what the file names, in order
        std::size_t next = 0;
    };

    void enter(std::type_index type, const std::string& path) {
        // Marked on entry rather than on completion, so files that name each other in a circle end
        // the walk instead of looping. The key includes the type: one path used as two types is
        // listed twice.
        if (!seen_.insert({type, path}).second) return;
        stack_.push_back({type, path, false, {}, 0});
    }

    // What the entry's file names, into its children.
    void expand(Entry& e) {
        found_.clear();
        if (e.type == typeid(Template))
            listTemplate(e.path);
        else if (const RecordType* record = TypeRegistry::instance().record(e.type))
            listDataAsset(*record, e.path);
        else if (const AssetLoaders::Entry* loader = AssetLoaders::find(e.type); loader && loader->names)
            listNamed(*loader, e.path);
        stack_.back().children = std::move(found_);
    }

    void visit(std::type_index type, const std::string& path) { found_.push_back({type, path}); }

    std::optional<Json> read(const std::string& file) {
        auto text = engine_.resources().readFile(file);
        if (!text) return std::nullopt;
        // Counted before parsing, so a malformed file still uses up part of the step's budget.
        read_ += text->size();
        // Depth-limited like every read, so that the walk below stays shallow;
        // the load of the file tells what is wrong with it.
        Json doc;
        try {
            doc = parseJson(*text);
        } catch (const ContentError&) {
            return std::nullopt;
        }
        if (!doc.is_object()) return std::nullopt;
        return doc;
    }

    void listTemplate(const std::string& path) {
        auto doc = read(path + ".json");
        if (!doc) return;
        auto objects = doc->find("objects");
        // A file without "objects" is itself a single node; otherwise each element of the array is
        // one.
        if (objects == doc->end()) {
            listNode(*doc);
        } else if (objects->is_array()) {
            for (const Json& n : *objects) listNode(n);
        }
    }

    void listNode(const Json& n) {
        if (!n.is_object()) return;
        if (auto t = n.find("template"); t != n.end() && t->is_string()) visit(typeid(Template), t->get<std::string>());
        if (auto list = n.find("components"); list != n.end() && list->is_array())
            for (const Json& c : *list) {
                if (!c.is_object()) continue;
                auto type = c.find("type");
                auto fields = c.find("fields");
                if (type == c.end() || !type->is_string()) continue;
                // Each file is read once, so a component inside a template placed five times is
                // reported once, not five times.
                if (onComponent_)
                    if (const ComponentPreparer* p = findComponentPreparer(type->get_ref<const std::string&>()))
                        onComponent_(*p, fields == c.end() ? Json::object() : *fields);
                // Fields are needed only from here on; a component without them has already been
                // reported above with an empty object.
                if (fields == c.end()) continue;
                if (const ComponentType* t = TypeRegistry::instance().component(type->get<std::string>()))
                    listFields(*t, *fields);
            }
        if (auto list = n.find("children"); list != n.end() && list->is_array())
            for (const Json& child : *list) listNode(child);
    }

    void listNamed(const AssetLoaders::Entry& loader, const std::string& path) {
        for (const std::string& ext : loader.extensions) {
            if (ext != ".json") continue;
            if (auto doc = read(path + ext))
                loader.names(*doc, [this](std::type_index t, std::string p) { visit(t, std::move(p)); });
            return;
        }
    }

    void listDataAsset(const RecordType& record, const std::string& path) {
        auto doc = read(path + ".json");
        if (!doc) return;
        if (auto fields = doc->find("fields"); fields != doc->end()) listFields(record, *fields);
    }

    // The asset fields, read the way a load reads them, but only listed.
    void listFields(const RecordType& type, const Json& fields) {
        if (!fields.is_object()) return;
        std::vector<AssetReference> found;
        AnyIds ids;
        ReadContext ctx;
        ctx.engine = &engine_;
        ctx.references = &ids;
        ctx.validating = true;
        ctx.listAsset = [&found](std::type_index t, const std::string& p) { found.push_back({t, p}); };
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const FieldInfo* f = type.findField(it.key());
            if (!f) continue;
            // Caught per field, so one bad value does not hide the assets named by the other
            // fields.
            try {
                f->check(it.value(), ctx);
            } catch (const ContentError&) {
                // The real load reports it, with its place.
            }
        }
        for (const auto& r : found) visit(r.type, r.path);
    }

    Engine& engine_;
    ComponentSeen onComponent_;
    std::set<std::pair<std::type_index, std::string>> seen_;
    std::vector<Entry> stack_;
    std::vector<AssetReference> found_;  // of the file being read
    std::size_t read_ = 0;               // bytes read in this step
    std::vector<AssetReference> order_;
};

}  // namespace

std::vector<AssetReference> listNeeds(Engine& engine, const std::string& path, const ComponentSeen& onComponent) {
    NeedsLister lister(engine, onComponent);
    lister.start(typeid(Template), path);
    // The cast gives the largest size_t, a budget no file reaches, so a single call lists
    // everything.
    while (!lister.step(static_cast<std::size_t>(-1))) {
    }
    return lister.take();
}

struct NeedsListing::Impl {
    NeedsLister lister;
    bool done = false;
    Impl(Engine& engine, const std::string& path, ComponentSeen onComponent) : lister(engine, std::move(onComponent)) {
        lister.start(typeid(Template), path);
    }
};

NeedsListing::NeedsListing(Engine& engine, const std::string& path, ComponentSeen onComponent)
    : impl_(std::make_unique<Impl>(engine, path, std::move(onComponent))) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NeedsListing::~NeedsListing() = default;

bool NeedsListing::step() {
    // About a millisecond of reading JSON.
    constexpr std::size_t kBytesPerStep = 24 * 1024;
    // With three 10 KB files waiting, all three are read: 20 KB is still under the limit. Calls
    // after the end do no work and return true.
    if (!impl_->done) impl_->done = impl_->lister.step(kBytesPerStep);
    return impl_->done;
}

std::vector<AssetReference> NeedsListing::take() {
    return impl_->lister.take();
}

void addNeedsSteps(Engine& engine, ScenePreparation& preparation, const std::string& path, NeedsHooks hooks) {
    // Components that need work of their own (a label's glyphs) add it
    // after the assets it may need.
    using Seen = std::vector<std::pair<const ComponentPreparer*, Json>>;
    // Filled while the listing runs and used only in its last slice. The fields are copied because
    // each parsed document is gone once its file has been walked.
    auto components = std::make_shared<Seen>();
    auto listing = std::make_shared<NeedsListing>(
        engine, path,
        [components](const ComponentPreparer& p, const Json& fields) { components->emplace_back(&p, fields); });
    // The preparation runs a copy of each step: what they share is held here.
    auto shared = std::make_shared<NeedsHooks>(std::move(hooks));
    // Captured by the listing step, so the preparation must stay at the same address until that
    // step is over.
    ScenePreparation* steps = &preparation;
    preparation.addInSlices(
        "list what " + path + " needs", [&engine, steps, path, listing, components, shared]() -> float {
            // Reports 0 until the walk ends, so progress stands still during listing.
            if (!listing->step()) return 0.0f;
            ResourceStore& store = engine.resources();
            // For needs X then Y, where only X's loader has prepare, the queue becomes: make X, X,
            // Y, preparers' steps, steps added by `then`.
            for (const AssetReference& r : listing->take()) {
                if (shared->listed) shared->listed(r);
                if (r.type == typeid(Template) && r.path == path) continue;  // the caller's
                const AssetLoaders::Entry* loader = AssetLoaders::find(r.type);
                const std::string what = r.path + " (" + (loader ? loader->typeName : "asset") + ")";
                // Large work (a drawing) in slices first, so that no frame takes it all.
                if (loader && loader->prepare)
                    steps->addInSlices(
                        "make " + what, [&store, r, slices = std::make_shared<std::function<float()>>()] {
                            // The shared function starts empty and is filled by the first slice.
                            // If prepare() gives nothing to run, the step ends there and the
                            // loading step that follows does all the work.
                            if (!*slices) {
                                *slices = store.prepare(r.type, r.path);  // reading it is the first slice
                                return *slices ? 0.0f : 1.0f;
                            }
                            return (*slices)();
                        });
                steps->add(what, [&engine, &store, r, loader, shared] {
                    auto attempt = store.tryLoad(r.type, r.path);
                    // A failed load still completes its step, but neither the loader's ready nor
                    // the `loaded` hook is called.
                    if (!attempt.asset) return;
                    if (loader && loader->ready) loader->ready(engine, attempt.asset);
                    if (shared->loaded) shared->loaded(attempt.asset);
                });
            }
            // Called once per component seen, so two labels with the same needs call it twice;
            // has() lets a preparer add shared work once.
            for (const auto& [prepare, fields] : *components) (*prepare)(fields, engine, *steps);
            if (shared->then) shared->then();
            return 1.0f;
        });
}

}  // namespace engine
