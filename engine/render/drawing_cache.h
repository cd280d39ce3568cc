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

#include <memory>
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

    // The same a part at a time, so that a large drawing's file costs a
    // scene load several short slices instead of one long one: start, then
    // each call moves on by about `bytes` and says whether all is done.
    struct Part;
    using PartPtr = std::shared_ptr<Part>;
    // Null on a miss (no file, another size or drawing).
    PartPtr startReading(std::string_view drawing, int width, int height) const;
    // True once done (then take()); a file found cut short reads as done
    // with nothing to take.
    bool readPart(Part& part, std::size_t bytes) const;
    // The pixels read, once readPart said done; null on a miss.
    static std::optional<Texture> take(Part& part);
    // 0..1: the part of the pixels read or written so far.
    static float progress(const Part& part);
    // Null when the file cannot be made (said once in the log, as write()).
    PartPtr startWriting(std::string_view drawing, std::shared_ptr<const Texture> pixels);
    // True once the file is complete, or given up (said once, as write()).
    bool writePart(Part& part, std::size_t bytes);

    const std::string& folder() const { return folder_; }
    // The file that holds a drawing at a size.
    std::string fileFor(std::string_view drawing, int width, int height) const;

  private:
    void cannotWrite(const std::string& why);

    std::string folder_;
    bool warned_ = false;
    bool swept_ = false;  // stale temporary files looked for
};

}  // namespace engine
