#pragma once
// One file replaced as one step: written beside its target under a name of
// this process's own ("<target>.tmp-<pid>-<run>-<n>", made exclusively, so a
// link or file planted under that name is never written through and two
// processes never share one), then renamed over the target. A reader sees
// the old file or the new one, never half of one; a replacement dropped
// before commit() leaves nothing behind.
//
// The target must be missing or a regular file: a link, FIFO, device or
// folder in its place is refused (error() says which) and left as it is.

#include <string>
#include <string_view>

namespace engine {

class FileReplacement {
  public:
    FileReplacement() = default;
    ~FileReplacement() { abandon(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary file; false with the reason in error().
    bool begin(std::string target);
    // Appends to the temporary file; false once a write has failed.
    bool write(std::string_view bytes);
    // Flushes what was written to the disk.
    bool flushToDisk();
    // Renames the temporary file over the target; `flushToDisk`: the file
    // first and the folder after reach the disk. False with the reason (the
    // temporary file is then gone).
    bool commit(bool flushToDisk);
    // Drops the temporary file.
    void abandon();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }
    // Why the last step failed; empty while all went well.
    const std::string& error() const { return error_; }

  private:
    bool fail(std::string why);

    int fd_ = -1;
    std::string target_, temporary_, error_;
};

}  // namespace engine
