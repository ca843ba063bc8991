#pragma once
// Records read from an already parsed document, for .cpp files that check its shape first.
// Headers never include this: it brings the whole JSON library.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/json/Record.h"

namespace fb {

/// Reads the fields from j with the forgiving rules of Record.h; a j that is not an object
/// reads as all zero. When mistyped is given, the path ("info/vibrate") of every present value
/// that could not be read, and so reads as zero, is added to it.
void FromJson(RecordBase& record, const nlohmann::json& j, std::vector<std::string>* mistyped = nullptr);

}  // namespace fb
