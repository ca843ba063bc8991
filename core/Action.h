#pragma once
// The shell's callback types. A missing (empty) callback is allowed wherever one is passed and is
// skipped by whoever would call it.
#include <any>
#include <functional>

namespace fb {

/// A callback without arguments.
using Action = std::function<void()>;
/// A callback with one argument of any type (none when there is nothing to pass).
using ActionObject = std::function<void(const std::any&)>;

}  // namespace fb
