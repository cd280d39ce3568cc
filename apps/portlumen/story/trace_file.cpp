/*
 * Writes every event the hub delivers as one line of JSON, from a successful open() until close()
 * or destruction.
 */
#include "apps/portlumen/story/trace_file.h"

bool TraceFile::open(engine::Engine& engine, const std::string& path, std::string& error) {
    // Ends an earlier trace first, so two listeners never write to file_.
    close();
    if (!file_.open(path, engine::OutputFile::Mode::Replace)) {
        error = "cannot write the trace to " + path + ": " + file_.error();
        return false;
    }
    hub_ = &engine.system<engine::EventHub>();
    id_ = hub_->addListener([this](const engine::GameEvent& e) {
        std::string line = e.jsonLine();
        line += '\n';
        file_.write(line);
    });
    return true;
}

void TraceFile::close() {
    // The listener goes before the file closes, and a null hub_ lets close() run repeatedly.
    if (hub_) hub_->removeListener(id_);
    hub_ = nullptr;
    file_.close();
}

TraceFile::~TraceFile() {
    close();
}
