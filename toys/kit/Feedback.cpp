/*
 * Answers whether a toy may sound or buzz by asking the settings object afresh on each call,
 * keeping no copy.
 */
#include "toys/kit/Feedback.h"

#include "app/settings/GameSettingMgr.h"
#include "engine/platform/Platform.h"

namespace fb::Feedback {

bool SoundOn() {
    const GameSettingMgr* settings = GameSettingMgr::Instance();
    return settings && settings->IsSoundOn();
}

void Buzz() {
    const GameSettingMgr* settings = GameSettingMgr::Instance();
    if (settings && settings->IsVibration()) Platform::Vibrate();
}

}  // namespace fb::Feedback
