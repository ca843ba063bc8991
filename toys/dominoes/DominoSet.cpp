/*
 * Writes domino layouts as JSON text, reads them back, and gathers the usable ones from the
 * resources. LoadDominoSets passes each text to FromJson, which checks the shape and sends every
 * position and turn through ReadVector. A layout that fails, or has too few positions, is logged
 * and skipped, so one bad file does not stop the others from loading.
 */
#include "toys/dominoes/DominoSet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/json/JsonText.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace fb::Game_8 {

namespace {

// Positions this far from the table are damage, not a layout: a domino there would be lost.
constexpr double kMaxCoordinate = 1.0e4;

// The shortest decimal that reads back as the same float: 0.3f is written "0.3", not as the
// double it widens to (0.30000001192092896).
double Short(float f) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars writes no terminating zero, so the digits go through a std::string before strtod
    // reads them.
    return ec == std::errc() ? std::strtod(std::string(buf, end).c_str(), nullptr) : static_cast<double>(f);
}

nlohmann::ordered_json VectorJson(Vector3 v) { return {{"x", Short(v.x)}, {"y", Short(v.y)}, {"z", Short(v.z)}}; }

// Writes out only after all three numbers pass. The range limit applies to Euler angles as well as
// positions.
bool ReadVector(const nlohmann::json& j, Vector3& out) {
    if (!j.is_object()) return false;
    float c[3];
    const char* keys[] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        auto it = j.find(keys[k]);
        if (it == j.end() || !it->is_number()) return false;
        const double v = it->get<double>();
        // Tested as a double, before narrowing: 1e300 is finite here but does not fit a float.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        c[k] = static_cast<float>(v);
    }
    out = {c[0], c[1], c[2]};
    return true;
}

}  // namespace

std::string ToJson(const DominoSet& set) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DominoPosition& p : set.dominoPositions) {
        list.push_back(
            nlohmann::ordered_json{{"id", p.id}, {"pos", VectorJson(p.pos)}, {"localEuler", VectorJson(p.localEuler)}});
    }
    return nlohmann::ordered_json{{"dominoPositions", list}}.dump();
}

bool FromJson(const std::string& text, DominoSet& out, std::string* why) {
    out.dominoPositions.clear();
    std::string parseWhy;
    const nlohmann::json j = ParseJsonText(text, &parseWhy);
    // Each failure empties out again, so entries read before a bad one never reach the caller as a
    // partial layout.
    auto fail = [&](std::string reason) {
        out.dominoPositions.clear();
        if (why) *why = std::move(reason);
        return false;
    };
    if (j.is_discarded()) return fail(parseWhy);
    if (!j.is_object()) return fail("not a JSON object");
    auto list = j.find("dominoPositions");
    if (list == j.end() || !list->is_array()) return fail("no \"dominoPositions\" array");
    out.dominoPositions.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        DominoPosition p;
        // The id comes from the place in the array: a third entry stored with id 9 gets 2.
        p.id = static_cast<int>(i);
        // The contains tests must come first, because [] on a const JSON object requires the key
        // to exist.
        if (!e.is_object() || !e.contains("pos") || !e.contains("localEuler") || !ReadVector(e["pos"], p.pos) ||
            !ReadVector(e["localEuler"], p.localEuler))
            return fail("entry " + std::to_string(i) + " lacks a \"pos\" or \"localEuler\" of three numbers");
        out.dominoPositions.push_back(p);
    }
    return true;
}

std::vector<DominoSet> LoadDominoSets(const std::string& path, size_t dominoCount) {
    std::vector<DominoSet> sets;
    for (const TextAsset& asset : Resources::LoadAllText(path)) {
        const std::string name = path + "/" + asset.name;
        DominoSet set;
        std::string why;
        if (!FromJson(asset.text, set, &why)) {
            Log::Warning("Dominoes: skipped the layout " + name + " (" + why + ").");
            continue;
        }
        // Extra positions are accepted: for 40 dominoes, 41 positions pass and 39 are skipped. An
        // empty array parses, but is dropped here unless dominoCount is 0.
        if (set.dominoPositions.size() < dominoCount) {
            Log::Warning("Dominoes: skipped the layout " + name + " (it holds " +
                         std::to_string(set.dominoPositions.size()) + " positions for " + std::to_string(dominoCount) +
                         " dominoes).");
            continue;
        }
        sets.push_back(std::move(set));
    }
    if (sets.empty())
        Log::Warning("Dominoes: no usable layout under " + Resources::AssetDir() + "/" + path +
                     "; the dominoes keep the arrangement the scene built.");
    return sets;
}

}  // namespace fb::Game_8
