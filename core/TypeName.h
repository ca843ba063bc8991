#pragma once
#include <string>
#include <string_view>

namespace fb {

/// The simple name of a type, without namespaces or template arguments ("Bubble" for Game_1::Bubble).
template <class T>
std::string SimpleTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    // "... [with T = ns::Name]" (GCC) or "... [T = ns::Name]" (Clang)
    size_t start = f.find("T = ");
    if (start == std::string_view::npos) return "Unknown";
    start += 4;
    size_t end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    size_t tmpl = full.find('<');
    if (tmpl != std::string_view::npos) full = full.substr(0, tmpl);
    size_t colon = full.rfind("::");
    if (colon != std::string_view::npos) full = full.substr(colon + 2);
    return std::string(full);
}

}  // namespace fb
