/*
 * Reports a level start as one custom event that carries the level's name.
 */
#include "ads/BasicAnalyticsMgr.h"

#include "sdk/analytics/BasicAnalytics.h"

namespace fb {

void BasicAnalyticsMgr::Analytics_SendEvent_LevelStart(const std::string& levelName) {
    sdk::BasicAnalytics::CustomEvent("LevelStart", {{"LevelName", levelName}});
}

}  // namespace fb
