#pragma once
#include <string>
#include <utility>
#include <vector>

namespace fb {

/// Event parameters: (name, string value) pairs, in the order given; empty means none.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

/// Which analytics back-ends exist: Cloud, Basic, or All (both; also the address of every
/// back-end for custom events).
enum class AnalyticsType { Cloud = 0, Basic = 1, All = 2 };

/// One analytics back-end.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Initilize() = 0;
    virtual void Analytics_SendEvent_LevelStart(const std::string& levelName) = 0;
    virtual void Analytics_SendEvent_Custom(const std::string& customEvent, const AnalyticsParams& data) = 0;
    virtual void Analytics_SendEvent_Ad(const std::string& customEvent, const std::string& placement,
                                        const std::string& errormsg) = 0;
};

}  // namespace fb
