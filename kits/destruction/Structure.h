#pragma once
// A destructible structure: fragments (each a dynamic body) glued to their neighbours by breakable
// fixed joints. A hard enough hit breaks the joints it strains; what comes loose falls, tumbles and
// settles, and the rest stands. Fragments that leave the structure's bounds are removed, so a
// structure never holds more than it was built with.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/FixedJoint.h"
#include "engine/scene/Component.h"

namespace fb {

class GameObject;
class Rigidbody;

namespace Destruction {

class Structure;

/// What a fragment is made of: picks its sounds and how strongly it holds to its neighbours.
enum class Substance { Brick, Stone, Wood, Glass };

/// One piece of a structure: a child of the structure's root with a Rigidbody and a collider.
class Fragment : public Component {
public:
    /// Size of the fragment's box in its own frame (its collider's extent), for finding neighbours.
    Vector3 size = Vector3::one();
    Substance substance = Substance::Stone;
    /// Impulse (N·s) a joint of this fragment bears in one physics step before it breaks; a joint
    /// between two fragments takes the weaker one's.
    float strength = 4.0f;
    /// The structure it belongs to (set by Glue).
    Ref<Structure> owner;

    void OnCollisionEnter(const Collision& collision) override;
};

/// A joint that broke, as the structure reports it.
struct BreakEvent {
    /// Midway between the two fragments.
    Vector3 point;
    Substance substance;
};

/// A fragment that hit something hard enough to be heard.
struct ImpactEvent {
    Vector3 point;
    /// N·s.
    float impulse;
    Substance substance;
};

/// On the root of a structure. Build the fragments as its children, then call Glue once (on a
/// template, before it is cloned: the clone's joints and lists point at the clone's fragments).
class Structure : public Component {
public:
    /// Joins every two fragments whose boxes share a face (overlap in two axes by at least
    /// minContact, apart by at most gap in the third) with a FixedJoint of the weaker strength.
    /// Two fragments one on the other (the line between their centres rises more steeply than
    /// restingSlope, rise over length) keep colliding, so the weight rests on contacts; side by
    /// side they do not while joined. An arch, whose stones lean on each other, wants 0.
    /// Returns the number of joints made.
    static int Glue(GameObject& root, float gap = 0.02f, float minContact = 0.05f, float restingSlope = 0.3f);

    // Saved with the object.
    /// Fragments below this world height, or farther than radius from the root across the
    /// ground, fell off the stage and are removed.
    float floorY = -4.0f;
    float radius = 30.0f;
    /// An impact is reported when a fragment takes more than this (N·s).
    float impactThreshold = 1.5f;
    /// Filled by Glue.
    std::vector<Ref<Fragment>> fragments;
    std::vector<Ref<FixedJoint>> joints;

    /// Told of every joint that breaks and every loud impact, in the frame they happen. Not copied
    /// to clones: whoever spawns a structure sets them.
    Transient<std::function<void(const BreakEvent&)>> onBreak;
    Transient<std::function<void(const ImpactEvent&)>> onImpact;

    /// Fragments still in the structure's bounds.
    int fragmentCount() const { return fragmentCount_.value; }
    /// Joints still holding.
    int jointCount() const { return jointCount_.value; }
    /// Fragments held by no joint any more.
    int looseCount() const { return looseCount_.value; }
    /// Fragments awake and moving faster than 0.1 m/s now.
    int movingCount() const { return movingCount_.value; }
    /// Joints broken since the structure was made.
    int brokenCount() const { return brokenCount_.value; }
    /// The most fragments moving at once so far.
    int movingPeak() const { return movingPeak_.value; }

    /// Called by its fragments.
    void ReportImpact(const ImpactEvent& e);

    void Start() override;
    void Update() override;

private:
    void Count();

    // Per joint: already reported broken; per fragment: joints of it still holding.
    Transient<std::vector<char>> reported_;
    Transient<std::vector<int>> holds_;
    // Per joint: the indices of its two fragments.
    std::vector<std::pair<int, int>> ends_;
    Transient<int> fragmentCount_, jointCount_, looseCount_, movingCount_, brokenCount_, movingPeak_;
};

}  // namespace Destruction
}  // namespace fb
