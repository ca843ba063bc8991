#pragma once
// Parsing JSON text that comes from outside (stored files, fetched documents) with a nesting
// limit. Headers above engine/ never include this: it brings the whole JSON library.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fb {

/// Containers nested deeper than this make a document unreadable. Every document the app reads
/// is at most four levels deep; a deeper one is damage or an attack (copying it recurses).
inline constexpr int kMaxJsonDepth = 32;

/// The parsed document, or a discarded value when the text is not JSON or nests deeper than
/// kMaxJsonDepth; why (when given) then says which, for the log.
template <class Json = nlohmann::json>
Json ParseJsonText(std::string_view text, std::string* why = nullptr) {
    bool deep = false;
    // The callback sees every container as it opens, with the number of containers around it;
    // once one is too deep nothing more is kept, so the deep part is never built.
    Json j = Json::parse(
        text,
        [&deep](int depth, typename Json::parse_event_t event, Json&) {
            if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
                depth >= kMaxJsonDepth)
                deep = true;
            return !deep;
        },
        false);
    if (deep) j = Json(nlohmann::detail::value_t::discarded);
    if (why && j.is_discarded())
        *why = deep ? "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels" : "not valid JSON";
    return j;
}

}  // namespace fb
