#pragma once
// Records read from an already parsed document, for .cpp files that check its shape first.
// Headers never include this: it brings the whole JSON library.
#include <nlohmann/json.hpp>

#include "engine/json/Record.h"

namespace fb {

/// Reads the fields from j with the forgiving rules of Record.h; a j that is not an object
/// reads as all zero.
void FromJson(RecordBase& record, const nlohmann::json& j);

}  // namespace fb
