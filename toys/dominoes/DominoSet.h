#pragma once
// A domino layout as stored in the layout files: one position and turn per domino, in the order
// of the controller's list. Reading and writing the JSON text lives in DominoSet.cpp, so this
// header brings no JSON library.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace fb::Game_8 {

/// Where one domino stands.
struct DominoPosition {
    /// Index of the domino in the authoring list; written, not read back.
    int id = 0;
    /// World position.
    Vector3 pos;
    /// Euler angles in degrees, relative to the domino's parent.
    Vector3 localEuler;
};

/// One layout: dominoPositions[i] is where domino i of the list stands.
struct DominoSet {
    std::vector<DominoPosition> dominoPositions;
};

/// Compact JSON text: {"dominoPositions":[{"id":0,"pos":{"x":..,"y":..,"z":..},"localEuler":{..}},..]}.
std::string ToJson(const DominoSet& set);

/// Reads a layout from JSON text. False when the text is not JSON or not of the layout's shape
/// (an object whose "dominoPositions" is an array of entries each with "pos" and "localEuler"
/// objects of three finite numbers "x", "y", "z"); why then says which, for the log.
bool FromJson(const std::string& text, DominoSet& out, std::string* why = nullptr);

/// Every layout under the resource path (assets/<path>), in resource order, that parses and holds
/// at least dominoCount positions. Each file skipped writes one warning that names it; a path
/// with no usable layout writes one warning more.
std::vector<DominoSet> LoadDominoSets(const std::string& path, size_t dominoCount);

}  // namespace fb::Game_8
