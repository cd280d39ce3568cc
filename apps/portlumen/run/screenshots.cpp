/*
 * Takes each requested screenshot once, when its frame or its time has come. afterFrame() goes
 * through the shots and flags those it has tried; missed() lists the ones that never came due.
 */
#include "apps/portlumen/run/screenshots.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

using namespace engine;

Screenshots::Screenshots(std::vector<Screenshot> shots) : shots_(std::move(shots)), taken_(shots_.size(), false) {}

bool Screenshots::afterFrame(Engine& e, Platform& platform) {
    bool ok = true;
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        const Screenshot& s = shots_[i];
        if (taken_[i]) continue;
        // A frame of 0 selects the time test, where 1e-9 of slack lets a clock at 1.9999999999
        // satisfy a shot set for 2.
        bool due = s.frame ? e.time().frameCount >= static_cast<std::uint64_t>(s.frame)
                           : e.time().unscaledTime >= s.seconds - 1e-9;
        if (!due) continue;
        // Flagged before the save, so a failed write is not tried again in the next frame.
        taken_[i] = true;
        const bool saved = platform.saveScreen(s.file);
        if (saved)
            Log::info("screenshot: " + s.file);
        else
            Log::error("The screenshot could not be written to " + s.file + ".");
        ok = saved && ok;
    }
    return ok;
}

std::vector<std::string> Screenshots::missed() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < shots_.size(); ++i)
        if (!taken_[i]) out.push_back(shots_[i].file);
    return out;
}
