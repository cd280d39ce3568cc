#include "tools/content_check/preparation_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/content/reflection.h"
#include "engine/content/resources.h"
#include "engine/content/scene_preparation.h"
#include "engine/content/template.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

// A template a component asks to make ready, and where.
struct Request {
    std::string file;   // the template holding the component
    std::string place;  // the JSON pointer of the entry naming the target
    std::string target;
};

void collectRequests(const std::string& file, const TemplateNode& node, std::vector<Request>& out) {
    for (const auto& c : node.components) {
        if (!c.type) continue;
        if (const PreparedTemplates* may = findPreparedTemplates(c.type->name))
            for (const PreparedTemplate& t : (*may)(c.fields)) out.push_back({file, c.pointer + t.pointer, t.path});
    }
    for (const auto& child : node.children) collectRequests(file, child, out);
}

}  // namespace

void checkPreparationLoops(Engine& engine, const std::vector<LoadedTemplate>& templates, ContentReport& report) {
    std::vector<Request> requests;
    for (const LoadedTemplate& t : templates)
        for (const auto& root : t.tpl->roots()) collectRequests(t.path, root, requests);
    if (requests.empty()) return;

    // What making a target ready asks for: the requests of every template
    // its preparation lists (the target itself, what it places and names).
    std::map<std::string, std::vector<const Request*>> asks;
    for (const Request& r : requests) {
        if (asks.count(r.target)) continue;
        std::vector<const Request*>& mine = asks[r.target];
        std::set<std::string> listed;
        for (const AssetReference& a : listNeeds(engine, r.target))
            if (a.type == typeid(Template)) listed.insert(a.path);
        for (const Request& other : requests)
            if (listed.count(other.file)) mine.push_back(&other);
    }

    // A request made while `making` is made ready closes a loop when its
    // target's preparation leads back, request by request, to `making`.
    for (const Request& r : requests) {
        for (const auto& [making, its] : asks) {
            if (std::find(its.begin(), its.end(), &r) == its.end()) continue;
            std::map<std::string, std::string> cameFrom = {{r.target, ""}};
            std::vector<std::string> queue = {r.target};
            bool found = false;
            for (std::size_t i = 0; i < queue.size() && !found; ++i) {
                found = queue[i] == making;
                auto next = asks.find(queue[i]);
                if (found || next == asks.end()) continue;
                for (const Request* n : next->second)
                    if (cameFrom.emplace(n->target, queue[i]).second) queue.push_back(n->target);
            }
            if (!found) continue;
            std::vector<std::string> back;  // making, ... up to r.target's successor, backwards
            for (std::string at = making; at != r.target; at = cameFrom[at]) back.push_back(at);
            std::string chain = making + " -> " + r.target;
            for (auto it = back.rbegin(); it != back.rend(); ++it) chain += " -> " + *it;
            report.problems.push_back(engine.resources().displayName(r.file + ".json") + ": " + r.place + ": makes " +
                                      r.target + " ready as part of making " + making +
                                      " ready, which leads back to it (" + chain +
                                      "); a template that prepares itself never finishes loading");
            break;
        }
    }
}
