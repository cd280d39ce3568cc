#pragma once
// The version of the maker's shared layer.

#include <string_view>

namespace Quorvel::Games {

class QuorvelSDKVersion {
  public:
    static constexpr std::string_view Version = "1.0.0";
};

}  // namespace Quorvel::Games
