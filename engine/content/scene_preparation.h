#pragma once
// Preparing a scene: the work of a scene load cut into steps, which the
// scene loader walks a few at a time over several frames, so that a load's
// progress (steps done / steps) follows the real work.
//
// A preparation starts with one step that reads the scene's file and every
// template and data asset it names (placed templates and asset fields, all
// the way down) and adds, in an order where what is needed comes first:
//   one step per asset it names: the file read and decoded (a sprite, a
//       sound, a timeline, a font, a data asset) into the resource cache;
//   one per template it places or names, parsed with its assets at hand;
//   the scene file itself, parsed;
//   the scene put in place, replacing the old one.
// A file that cannot be read or understood while listing is left to the
// step that loads it, which reports it where the scene names it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/content_error.h"

namespace engine {

class Engine;

struct PreparationStep {
    std::string what;  // "Sounds/BackgroundMusic_default (sound)"
    // Runs a slice of the step and returns the part of it done (0..1); the
    // step is over once that reaches 1.
    std::function<float()> run;
    bool sliced = false;  // added with addInSlices
};

// The list of steps of one scene load, walked in order.
class ScenePreparation {
  public:
    // Appends a step. A step may add more while it runs; they come last.
    void add(std::string what, std::function<void()> run);
    // Appends a step done in slices, one per runNext(): `slice` returns the
    // part of the step done so far, 1 when it is over. Each slice runs a
    // copy of `slice`: keep what it carries over in shared state.
    void addInSlices(std::string what, std::function<float()> slice);
    // Whether a step of this name was added (to add shared work once).
    bool has(std::string_view what) const;
    // Runs the next step, or the next slice of it; false when none is left.
    // A step must not run the preparation it belongs to.
    bool runNext();
    // A step of it is running (what it asks for must not wait on it).
    bool running() const { return running_; }
    bool finished() const { return done_ == steps_.size(); }
    // The step at hand is done in slices.
    bool nextIsSlice() const { return !finished() && steps_[done_].sliced; }
    std::size_t done() const { return done_; }
    std::size_t total() const { return steps_.size(); }
    // (done + the part of the step under way) / total: 0 before the first
    // step, 1 once the last has run.
    float progress() const;
    // What each step does, in order.
    std::vector<std::string> names() const;

  private:
    std::vector<PreparationStep> steps_;
    std::size_t done_ = 0;
    float partDone_ = 0;  // of steps_[done_]
    bool running_ = false;
};

// Work that components of a type need done before their scene shows, added
// to a load by the type's name when a template of the scene holds one (the
// glyph images of a label's text size). `fields` are the component's
// authored fields as written.
using ComponentPreparer = std::function<void(const Json& fields, Engine& engine, ScenePreparation& preparation)>;
// A template that a preparer may make ready as part of a load
// (SceneLoader::prepareTemplateWith), and where the fields name it
// ("/levelData/levels/2").
struct PreparedTemplate {
    std::string pointer;
    std::string path;
};
// Every template a preparer may make ready, whatever the stored state (each
// level a level manager lists, not only the current one): the content
// checker refuses a template that would make itself ready.
using PreparedTemplates = std::function<std::vector<PreparedTemplate>(const Json& fields)>;
// For static registration: returns true. `mayPrepare` is for a preparer
// that makes templates ready.
bool addComponentPreparer(std::string componentType, ComponentPreparer preparer, PreparedTemplates mayPrepare = {});
const ComponentPreparer* findComponentPreparer(std::string_view componentType);
// Null for a type whose preparer makes no template ready.
const PreparedTemplates* findPreparedTemplates(std::string_view componentType);

struct AssetReference {
    std::type_index type;
    std::string path;
};

// Everything the template or scene at `path` names, the templates among it
// included and `path` itself last, each before what refers to it and each
// once. Reads files; decodes nothing; reports nothing. `onComponent` sees
// every component of a type with a preparer, with its fields.
std::vector<AssetReference> listNeeds(
    Engine& engine, const std::string& path,
    const std::function<void(const ComponentPreparer&, const Json& fields)>& onComponent = {});

// What addNeedsSteps() tells its caller.
struct NeedsHooks {
    // Each asset listed (the template or scene itself last), once listing is over.
    std::function<void(const AssetReference&)> listed;
    // Each asset once loaded into the resource cache.
    std::function<void(const std::shared_ptr<const void>&)> loaded;
    // After the listing has added the asset steps: steps added here come
    // after them.
    std::function<void()> then;
};

// Adds to `preparation` the work of making ready everything the template or
// scene at `path` names, `path` itself aside: listing it (a few files a
// slice), then for each asset a step that loads it (drawings painted in
// slices first) and readies it (AssetLoaders::Entry::ready), then what
// components with a preparer need.
void addNeedsSteps(Engine& engine, ScenePreparation& preparation, const std::string& path, NeedsHooks hooks = {});

// The same listing a few files at a time, for a load that spreads it over
// frames: step() reads the next files (about a millisecond's worth) and
// tells whether all are listed.
class NeedsListing {
  public:
    NeedsListing(Engine& engine, const std::string& path,
                 std::function<void(const ComponentPreparer&, const Json& fields)> onComponent);
    ~NeedsListing();
    bool step();
    std::vector<AssetReference> take();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
