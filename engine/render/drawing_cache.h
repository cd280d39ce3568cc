#pragma once
// Drawn sprites kept on disk between runs, so that a second start reads
// their pixels instead of rasterising the drawings again. One file per
// drawing and texture size, named after a hash of the drawing's text and the
// size: an edited drawing, or another screen size, is simply another file.
// A file that is missing, cut short or written by another version of the
// rasteriser reads as a miss; the drawing is then drawn and written again.
//
// The cache only ever saves time: when the folder cannot be written the
// game draws every start (one warning in the log says so).

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {

// Names a drawing (the text of its file) drawn at a size: a hash of the text,
// and the size. The cache's file names and the drawings a load made ahead
// are known by it.
std::string drawingKey(std::string_view drawing, int width, int height);

class DrawingCache {
public:
    // Files go in `folder`, made when first written.
    explicit DrawingCache(std::string folder);

    // The pixels of `drawing` (the text of its file) drawn at width x height.
    std::optional<Texture> read(std::string_view drawing, int width, int height) const;
    // Whether a file of the right size is there for it (read() may still miss).
    bool holds(std::string_view drawing, int width, int height) const;
    // Keeps `pixels` as `drawing` drawn at their size.
    void write(std::string_view drawing, const Texture& pixels);

    const std::string& folder() const { return folder_; }
    // The file that holds a drawing at a size.
    std::string fileFor(std::string_view drawing, int width, int height) const;

private:
    std::string folder_;
    bool warned_ = false;
};

}  // namespace engine
