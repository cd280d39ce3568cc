/*
 * Turns a reachability value into the text of its enumerator, with a fixed fallback for numbers
 * outside the enum.
 */
#include "engine/services/reachability.h"

namespace engine {

const char* toString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // A value such as 3, cast from an integer, ends here.
    return "unknown";
}

}  // namespace engine
