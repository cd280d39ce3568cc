#pragma once
// The files a run writes as it goes (trace, recording, stats): the first
// write that fails (a full disk) is said once on standard error, naming the
// file, and the run fails, though play goes on.

#include <vector>

#include "engine/storage/output_file.h"

class OutputCheck {
  public:
    // `option` ("--trace") names the file in the message; both outlive the check.
    void watch(const char* option, const engine::OutputFile& file);
    // Before the file goes; what was said of it still fails the run.
    void forget(const engine::OutputFile& file);
    // False once a file has failed.
    bool check();

  private:
    struct Watched {
        const char* option;
        const engine::OutputFile* file;
        bool told;
    };
    std::vector<Watched> files_;
};
