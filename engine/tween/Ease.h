#pragma once

namespace fb {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

/// Eased progress for t in 0..1. Flash eases move to the end and back `flashes` times
/// (odd counts end at the end value); with one flash they are plain ease curves.
float Evaluate(Ease ease, float t, int flashes = 1);

}  // namespace fb
