#pragma once
// General helpers shared with the maker's other games: random draws, a random
// partition of a total, time as text, the log switch and JSON conversions.

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/json_io.h"
#include "engine/core/log.h"
#include "engine/math/math.h"

namespace engine {
class SceneObject;
}

namespace Generic {

class Utility {
  public:
    Utility() = delete;

    // A general-purpose generator of its own, made on first use and seeded
    // from the clock (so its draws differ from run to run).
    static std::mt19937& rng();

    // The in-place shuffle of CustomUtlity.Shuffle, drawing from rng().
    template <class T>
    static void Shuffle(std::span<T> list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = std::uniform_int_distribution<int>(0, n - 1)(rng());
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }

    // A float from the engine's range [mix, man], both ends included.
    static float GetRandom(float mix, float man);
    // An integer from the engine's range [min, max); min when it is empty.
    static int GetRandom(int min, int max);
    // A draw from [v, length) that differs from lastLoadIndex. When the range
    // holds no other value, that is reported and the range's only draw is
    // returned instead of drawing forever.
    static int GetRandomNumberExcludingPerticualrIndex(int v, int length, int lastLoadIndex);

    // A random world position on the object's GridMesh: vertices 0, 10 and 110
    // (three corners of an 11 x 11 grid) span the area. Raises IndexError for
    // a mesh of fewer than 111 vertices, InvalidArgumentError without a mesh.
    static engine::Vec3 GetRandomPointOnPlane(engine::SceneObject& a_Plane);

    // Seconds as text, truncated to whole seconds: "mm:ss" (minutes are not
    // wrapped at 60) when returnType is 0, otherwise the seconds of the minute
    // "ss". Each part has at least two digits.
    static std::string FormatTime(float time, int returnType);

    // Switches all of the engine's log output on or off.
    static void Enable_Disable_Debug(bool value);

    // `count` random integers that add up to `total`; each drawn one is at
    // least 2 when total >= 2 x count + 3 and total >= 3 x (count - 1).
    // Raises InvalidArgumentError for a negative count.
    static std::vector<int> MagicNumberGenerate(int total, int count);
    // Consecutive index ranges (x, y) of such a partition, covering 0 to total.
    static std::vector<std::pair<std::int32_t, std::int32_t>> GetPartitionIndexRange(int total, int count);

    // The JSON text of a reflected record's fields.
    template <class T>
    static std::string ClassToJson(const T& classObject) {
        return engine::JsonIO::toText(classObject);
    }
    // A new record filled from JSON text; fields the text leaves out keep their
    // defaults. Text that does not fit is reported and gives a default record.
    template <class T>
    static T JsonToClass(std::string_view jsonString) {
        static_assert(!std::is_base_of_v<engine::Component, T>, "components are made on objects, not from JSON");
        T out{};
        std::string error;
        if (!engine::JsonIO::fromText(jsonString, out, &error)) {
            engine::Log::error("Utility.JsonToClass: the text does not fit " + recordName(typeid(T)) + ": " + error +
                               "; a default one is returned.");
            return T{};
        }
        return out;
    }

  private:
    static std::string recordName(const std::type_info& type);
};

}  // namespace Generic
