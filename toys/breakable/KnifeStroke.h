#pragma once
// What ShatterToolASMR asks of the slicing toy's controller: the knife's edge point, whether the
// stroke has finished, and the next food. The slicing controller derives from KnifeStroke next to
// its SceneSingleton base, and ShatterToolASMR finds it like a scene singleton. The methods are
// PascalCase so they sit beside the controller's own fields _pointSlicing and finishSlice:
//
//   class AsmrSlicingController : public SceneSingleton<AsmrSlicingController>,
//                                 public Breakable::KnifeStroke {
//       Transform* PointSlicing() override { return _pointSlicing.get(); }
//       bool FinishSlice() override { return finishSlice; }
//       void OnSetUpAfterTime() override;  // the next food, 3 s later
//   };
namespace fb {
class Transform;
}

namespace fb::Breakable {

class KnifeStroke {
public:
    virtual ~KnifeStroke() = default;
    /// The knife's edge point (the controller's _pointSlicing); null when there is none.
    virtual Transform* PointSlicing() = 0;
    /// True once the knife has finished its stroke.
    virtual bool FinishSlice() = 0;
    /// Brings the next food (3 s later).
    virtual void OnSetUpAfterTime() = 0;

    /// The first active, enabled component that implements it; null when the scene has none.
    static KnifeStroke* Instance();
};

}  // namespace fb::Breakable
