#pragma once
// The player's settings in front of a toy's feedback: a one-shot sound asks the sound setting
// first, a buzz the vibration setting. Without the settings facade (a toy built outside the shell)
// both stay off.
namespace fb::Feedback {

/// True when a one-shot sound may play now.
bool SoundOn();
/// One short vibration, when the vibration setting allows it.
void Buzz();

}  // namespace fb::Feedback
