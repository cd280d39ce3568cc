/*
 * Writes game events to a file through a hub listener that lives from open() to close(); open()
 * closes first, so one object can be used again without a second listener.
 */
#include "trace_file.h"

#include <cerrno>
#include <cstring>

bool TraceFile::open(engine::Engine& engine, const std::string& path, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the trace to " + path + ": " + std::strerror(errno);
        return false;
    }
    hub_ = &engine.system<engine::EventHub>();
    id_ = hub_->addListener([this](const engine::GameEvent& e) {
        std::string line = e.jsonLine();
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file_);
    });
    return true;
}

void TraceFile::close() {
    // The listener goes first, as it writes to file_ and must not run once that is closed.
    // Clearing both pointers makes a second close() do nothing.
    if (hub_) hub_->removeListener(id_);
    hub_ = nullptr;
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

TraceFile::~TraceFile() { close(); }
