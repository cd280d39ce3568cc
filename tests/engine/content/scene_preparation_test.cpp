#include <gmock/gmock.h>

#include <string>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_loader.h"
#include "engine/content/scene_preparation.h"
#include "engine/content/template.h"
#include "engine/content/template_preparation.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Names a template by its path, as a level list does, and has it made ready
// with the scene load that finds it.
class Stocker : public Component {
  public:
    std::string prepares;
};

void prepareNamed(const Json& fields, Engine& engine, ScenePreparation& load) {
    if (auto p = fields.find("prepares"); p != fields.end() && p->is_string())
        engine.scenes().prepareTemplateWith(load, p->get<std::string>());
}

std::vector<PreparedTemplate> named(const Json& fields) {
    if (auto p = fields.find("prepares"); p != fields.end() && p->is_string())
        return {{"/prepares", p->get<std::string>()}};
    return {};
}

[[maybe_unused]] const bool kPreparer = addComponentPreparer("Stocker", prepareNamed, named);

}  // namespace

ENGINE_REFLECT_COMPONENT(Stocker) {
    type.field("prepares", &Stocker::prepares);
}

namespace {

std::string stocker(const std::string& name, const std::string& prepares, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Stocker", "fields": {"prepares": ")" + prepares +
           R"("}}])" + more + "}";
}

struct PrepareCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // Prefabs/A and the rest
    int loops;                                               // errors the load logs
};

class PrepareLoopTest : public testsupport::EngineTest, public testing::WithParamInterface<PrepareCase> {};

// The scene makes Prefabs/A ready with its load; what A's preparation asks
// for in turn may lead back to A. Such a loop is said, A is made ready
// once, and the scene loads.
TEST_P(PrepareLoopTest, ATemplateThatPreparesItselfIsMadeReadyOnceWithAnError) {
    engine().resources().addFile("Scenes/Shop.json", R"({"objects": [)" + stocker("Till", "Prefabs/A") + "]}");
    for (const auto& [file, text] : GetParam().files) engine().resources().addFile(file, text);
    engine().scenes().setBuildList({"Scenes/Shop"});
    auto load = SceneManager::loadSceneAsync("Shop");
    ASSERT_NE(load, nullptr);
    for (int i = 0; i < 200 && !load->isDone() && !load->failed(); ++i) step();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(log().countContaining("a template that prepares itself"), GetParam().loops)
        << testing::PrintToString(log().texts());
    auto a = engine().scenes().takePreparedTemplate("Prefabs/A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isDone());
    EXPECT_NE(a->finish(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, PrepareLoopTest,
    testing::Values(
        PrepareCase{"itself", {{"Prefabs/A.json", stocker("A", "Prefabs/A")}}, 1},
        PrepareCase{"throughAnother",
                    {{"Prefabs/A.json", stocker("A", "Prefabs/B")}, {"Prefabs/B.json", stocker("B", "Prefabs/A")}},
                    1},
        PrepareCase{"throughAPlacedTemplate",
                    {{"Prefabs/A.json", R"({"name": "A", "children": [{"template": "Prefabs/Shelf"}]})"},
                     {"Prefabs/Shelf.json", stocker("Shelf", "Prefabs/A")}},
                    1},
        PrepareCase{
            "noLoop", {{"Prefabs/A.json", stocker("A", "Prefabs/B")}, {"Prefabs/B.json", R"({"name": "B"})"}}, 0}),
    [](const auto& p) { return std::string(p.param.what); });

class DeepTemplateTest : public testsupport::EngineTest {};

// Listed before it is loaded, it must be read with the same depth limit:
// the listing walks what it read.
TEST_F(DeepTemplateTest, FailsItsSceneLoadWithOneErrorAndNoCrashWhileItIsListed) {
    std::string deep;
    constexpr int kDepth = 300000;
    for (int i = 0; i < kDepth; ++i) deep += R"({"name": "n", "children": [)";
    deep += R"({"name": "leaf"})";
    for (int i = 0; i < kDepth; ++i) deep += "]}";
    engine().resources().addFile("Prefabs/Deep.json", deep);
    engine().resources().addFile("Scenes/Cellar.json", R"({"objects": [{"template": "Prefabs/Deep"}]})");
    engine().scenes().setBuildList({"Scenes/Cellar"});
    auto load = SceneManager::loadSceneAsync("Cellar");
    ASSERT_NE(load, nullptr);
    for (int i = 0; i < 20 && !load->isDone() && !load->failed(); ++i) step();
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(log().countContaining("Prefabs/Deep.json: /: nested deeper than 128 levels"), 1)
        << testing::PrintToString(log().texts());
}

}  // namespace
