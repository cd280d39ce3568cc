/*
 * Draws random values, splits totals into random parts and turns times into text. The draws here
 * go through engine::Random, while rng() owns a separate generator, which the header's Shuffle
 * uses. GetPartitionIndexRange builds on MagicNumberGenerate, and FormatTime on the two local
 * helpers.
 */
#include "game/toolkit/Utility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/content/reflection.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/mesh/grid_mesh.h"
#include "game/toolkit/ToolkitErrors.h"

namespace Generic {

namespace {

// "{0:00}": a sign for negatives, then at least two digits.
void appendTwoDigits(std::string& out, int v) {
    // Widened first, because the magnitude of the smallest int does not fit an int. 7 gives "07"
    // and -5 gives "-05".
    long long magnitude = std::llabs(static_cast<long long>(v));
    if (v < 0) out += '-';
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

// Whole seconds toward zero; out-of-range times saturate instead of being
// undefined.
int wholeSeconds(float time) {
    if (std::isnan(time)) return 0;
    // As a float this constant rounds to 2^31, so the test catches each value too large for the
    // cast below.
    if (time >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (time <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(time);
}

}  // namespace

std::mt19937& Utility::rng() {
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generator;
}

float Utility::GetRandom(float mix, float man) {
    return engine::Random::range(mix, man);
}

int Utility::GetRandom(int min, int max) {
    return engine::Random::range(min, max);
}

int Utility::GetRandomNumberExcludingPerticualrIndex(int v, int length, int lastLoadIndex) {
    // Computed in 64 bits so that a negative v cannot overflow the subtraction.
    std::int64_t size = static_cast<std::int64_t>(length) - v;
    bool nothingElse = v == lastLoadIndex && size <= 1;
    if (nothingElse) {
        engine::Log::warning("Utility.GetRandomNumberExcludingPerticualrIndex: [" + std::to_string(v) + ", " +
                             std::to_string(length) + ") holds no index other than " + std::to_string(lastLoadIndex) +
                             "; it is returned again.");
        return engine::Random::range(v, length);
    }
    int r;
    // Redraws until the value differs. This can end because the check above has dealt with the
    // case where lastLoadIndex is the only possible draw.
    do r = engine::Random::range(v, length);
    while (r == lastLoadIndex);
    return r;
}

engine::Vec3 Utility::GetRandomPointOnPlane(engine::SceneObject& a_Plane) {
    auto* mesh = a_Plane.getComponent<engine::GridMesh>();
    if (!mesh)
        throw InvalidArgumentError("Utility.GetRandomPointOnPlane: " + a_Plane.displayText() +
                                   " has no GridMesh to pick a point on.");
    std::vector<engine::Vec3> vertices = mesh->vertices();
    // 110 is the highest index read, hence at least 111 vertices.
    if (vertices.size() < 111)
        throw IndexError("Utility.GetRandomPointOnPlane: the mesh of " + a_Plane.displayText() + " has " +
                         std::to_string(vertices.size()) +
                         " vertices; it reads vertices 0, 10 and 110 of an 11 x 11 grid.");
    const engine::Transform& t = a_Plane.transform();
    engine::Vec3 p0 = t.transformPoint(vertices[0]);
    engine::Vec3 p10 = t.transformPoint(vertices[10]);
    engine::Vec3 p110 = t.transformPoint(vertices[110]);
    float r1 = engine::Random::value();
    float r2 = engine::Random::value();
    // Adds a random share of each edge leaving corner p0, which covers the parallelogram they
    // span. The corners are already in world space, so the object's transform is included.
    return p0 + (p10 - p0) * r1 + (p110 - p0) * r2;
}

std::string Utility::FormatTime(float time, int returnType) {
    // Truncation comes first: 125.9 becomes 125, shown as "02:05", or "05" for a nonzero
    // returnType.
    int t = wholeSeconds(time);
    std::string out;
    if (returnType != 0) {
        appendTwoDigits(out, t % 60);
    } else {
        appendTwoDigits(out, t / 60);
        out += ':';
        appendTwoDigits(out, t % 60);
    }
    return out;
}

void Utility::Enable_Disable_Debug(bool value) {
    engine::Log::setEnabled(value);
}

std::vector<int> Utility::MagicNumberGenerate(int total, int count) {
    if (count < 0)
        throw InvalidArgumentError("Utility.MagicNumberGenerate cannot make " + std::to_string(count) +
                                   " numbers; the count must be 0 or more.");
    std::vector<int> numbers(static_cast<std::size_t>(count), 0);
    if (count == 0 || total == 0) return numbers;
    // 64 bits inside, so that large counts cannot overflow the running sums.
    std::int64_t sum = 0;
    // Together with the += 2 below, a - sum is what remains of total less 2 for each number still
    // to be made, so a draw leaves room for the later ones. For total 20 and count 3, the first
    // bound is min(14, 10) = 10; after drawing 6, the second is min(16 - 6, 20) = 10.
    std::int64_t a = static_cast<std::int64_t>(total) - 2 * static_cast<std::int64_t>(count);
    int n = count - 1;
    for (int i = 0; i < count; ++i) {
        // Guards the division by n; the last number is not drawn but takes what is left. Draws of
        // 6 and 5 from 20 leave 9.
        if (n != 0) {
            // The quotient passes through single precision.
            auto q = static_cast<std::int64_t>(static_cast<float>(total / n));
            std::int64_t upper = std::min(a - sum, q);
            // a - sum can fall below the int range, and the cast would then change its value.
            upper = std::clamp<std::int64_t>(upper, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            numbers[static_cast<std::size_t>(i)] = engine::Random::range(2, static_cast<int>(upper));
            sum += numbers[static_cast<std::size_t>(i)];
        } else {
            numbers[static_cast<std::size_t>(count - 1)] = static_cast<int>(static_cast<std::int64_t>(total) - sum);
        }
        --n;
        a += 2;
    }
    return numbers;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Utility::GetPartitionIndexRange(int total, int count) {
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    std::int32_t y = 0;
    for (int part : MagicNumberGenerate(total, count)) {
        std::int32_t x = y;
        // Added as unsigned, where wrapping is defined. Parts 6, 5 and 9 give (0, 6), (6, 11) and
        // (11, 20).
        y = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(part));
        ranges.emplace_back(x, y);
    }
    return ranges;
}

std::string Utility::recordName(const std::type_info& type) {
    // An unregistered type falls back to the compiler's own name for it, whose form varies by
    // platform.
    const engine::RecordType* t = engine::TypeRegistry::instance().record(type);
    return t ? t->name : type.name();
}

}  // namespace Generic
