/*
 * Moves preference writes to one background thread, with a single waiting text shared under
 * mutex_. write() replaces that text, so while A is being written, B and then C leave only C to
 * follow. Reading and setting aside first wait for the thread to go idle, so that they see the
 * backend after the waiting write.
 */
#include "engine/storage/background_preference_writer.h"

namespace engine {

BackgroundPreferenceWriter::BackgroundPreferenceWriter(std::unique_ptr<PreferenceBackend> backend)
    : backend_(std::move(backend)), thread_([this] { run(); }) {}

BackgroundPreferenceWriter::~BackgroundPreferenceWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();  // the thread writes what is waiting before it stops
}

void BackgroundPreferenceWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;  // stopping, nothing left
        std::string text = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        // Unlocked so that write() does not wait for the backend; writing_ keeps finishWrites()
        // waiting although pending_ is already empty.
        lock.unlock();
        const bool ok = backend_->write(text);
        lock.lock();
        writing_ = false;
        if (!ok) failed_ = true;
        if (!pending_) idle_.notify_all();
    }
}

bool BackgroundPreferenceWriter::write(const std::string& text) {
    bool ok;
    {
        std::lock_guard lock(mutex_);
        pending_ = text;
        // Reports an earlier background failure, not this write: if "a" fails in the background,
        // the next write() returns false and clears the flag.
        ok = !failed_;
        failed_ = false;
    }
    wake_.notify_one();
    return ok;
}

void BackgroundPreferenceWriter::finishWrites() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

bool BackgroundPreferenceWriter::backgroundWriteFailed() {
    std::lock_guard lock(mutex_);
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

StoredText BackgroundPreferenceWriter::read() {
    finishWrites();
    return backend_->read();
}

std::string BackgroundPreferenceWriter::setAside() {
    finishWrites();
    return backend_->setAside();
}

}  // namespace engine
