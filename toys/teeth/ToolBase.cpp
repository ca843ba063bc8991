#include "toys/teeth/ToolBase.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_10 {

namespace {

// Arrival and departure of a tool, seconds.
constexpr float kTravel = 0.5f;
// A drag moves the tool by the pointer's movement times _speedMove times this reference frame
// time, not the frame's own, so the tool keeps to the finger however fast the frames come.
constexpr float kReferenceFrame = 1.0f / 60.0f;
// How far the drag may take the tool from where it works (world x, y): the tool stays over the
// teeth of the close-up instead of being dragged out of the picture.
constexpr float kReachX = 1.6f, kReachY = 1.25f;
// Each physics step of contact takes this much off every axis of a treated object's scale.
constexpr float kGrind = 0.01f;
// A contact this recent counts as grinding (a few physics steps).
constexpr float kContactHold = 0.12f;
// A knocked-loose bit tips out of the mouth towards the viewer, turning as it goes.
constexpr Vector3 kKnockVelocity{0.0f, 0.6f, -1.4f};
constexpr Vector3 kKnockSpin{5.0f, 2.0f, 3.0f};

}  // namespace

void ToolBase::Start() { FillTools(); }

void ToolBase::FillTools() {
    toolsTran.value.clear();
    for (int i = 0; i < transform().childCount(); ++i) toolsTran.value.emplace_back(&transform().GetChild(i));
    if (toolsTran.value.size() != 3)
        Log::Warning("ToolBase on " + name() + " has " + std::to_string(toolsTran.value.size()) +
                     " tools; give it three children in the order Tool_Khoan, Tool_Mai, Tool_Xi.");
    sinceContact_ = 1e6f;
}

AudioSource* ToolBase::CurrentAudio() const {
    Transform* tool = _currentTransTool.value.get();
    return tool ? tool->gameObject().GetComponent<AudioSource>() : nullptr;
}

ParticleSystem* ToolBase::CurrentEffect() const {
    Transform* tool = _currentTransTool.value.get();
    return tool ? tool->gameObject().GetComponentInChildren<ParticleSystem>(true) : nullptr;
}

void ToolBase::OnSetup(ToolType toolType, Vector3 posTools, Quaternion euler) {
    if (toolsTran.value.empty()) FillTools();
    const int index = static_cast<int>(toolType);
    if (index >= 0 && index < static_cast<int>(toolsTran.value.size()) && toolsTran.value[index])
        _currentTransTool = toolsTran.value[index];
    else
        Log::Warning("ToolBase on " + name() + " has no tool " + std::to_string(index) + "; the current one stays.");
    _currentTool = toolType;
    Transform* tool = _currentTransTool.value.get();
    if (!tool) return;
    tool->gameObject().SetActive(true);
    workPos_ = posTools;
    Tweens::Move(*tool, posTools, kTravel);
    Ref<ToolBase> self(this);
    Tweens::RotateQuaternion(*tool, euler, kTravel).OnComplete([self] {
        if (!self) return;
        self->isInteractive = true;
        // A finger already down while the tool flew in drags from where it is now, not from
        // wherever it was last seen.
        self->posMouse = Input::mousePosition();
        self->busy_ = 0.0f;
        // The working loop stays silent while sound is off; the sound hook starts it when sound
        // comes back on.
        // A clip still being made starts when it comes (see the scene).
        if (AudioSource* audio = self->CurrentAudio(); audio && audio->clip && Feedback::SoundOn()) audio->Play();
        if (ParticleSystem* effect = self->CurrentEffect()) effect->Play();
    });
}

void ToolBase::OnComplete() {
    isInteractive = false;
    Transform* tool = _currentTransTool.value.get();
    if (!tool) return;
    if (AudioSource* audio = CurrentAudio()) audio->Pause();
    if (ParticleSystem* effect = CurrentEffect()) effect->Stop();
    Ref<ToolBase> self(this);
    Ref<Transform> leaving(tool);
    Tweens::Rotate(*tool, _defaultEuler, kTravel).OnComplete([self, leaving] {
        if (leaving) leaving->gameObject().SetActive(false);
        // Only the departing tool is cleared: another may have been called in meanwhile.
        if (self && self->_currentTransTool.value == leaving) self->_currentTransTool = Ref<Transform>();
    });
    Tweens::Move(*tool, _defaultPos, kTravel);
}

void ToolBase::OnSoundSetting(bool soundOn) {
    AudioSource* audio = CurrentAudio();
    if (!audio) return;
    if (!soundOn)
        audio->Pause();
    else if (isInteractive && audio->clip && !audio->isPlaying())
        audio->Play();
}

void ToolBase::Update() {
    if (!isInteractive) return;
    const bool moved =
        Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0) && Input::mousePosition() != posMouse.value;
    Work();
    // The tool sounds and sprays harder while it grinds, a little while it moves, softly at rest.
    sinceContact_ = sinceContact_ + Time::deltaTime();
    const float target = sinceContact_ < kContactHold ? 1.0f : moved ? 0.45f : 0.15f;
    busy_ = Mathf::MoveTowards(busy_, target, Time::deltaTime() * (target > busy_ ? 8.0f : 3.0f));
    if (AudioSource* audio = CurrentAudio()) {
        audio->volume = 0.45f + 0.55f * busy_;
        audio->pitch = 0.94f + 0.1f * busy_;
    }
    if (ParticleSystem* effect = CurrentEffect()) effect->rateOverTime = 70.0f * busy_ * busy_;
}

void ToolBase::Work() {
    Transform* tool = _currentTransTool.value.get();
    if (Input::GetMouseButtonDown(0)) {
        posMouse = Input::mousePosition();
    } else if (Input::GetMouseButton(0)) {
        const Vector3 mouse = Input::mousePosition();
        if (tool) {
            const float k = _speedMove * kReferenceFrame;
            Vector3 p =
                tool->position() + Vector3{(mouse.x - posMouse.value.x) * k, (mouse.y - posMouse.value.y) * k, 0};
            const Vector3 home = workPos_;
            p.x = std::clamp(p.x, home.x - kReachX, home.x + kReachX);
            p.y = std::clamp(p.y, home.y - kReachY, home.y + kReachY);
            tool->SetPosition(p);
        }
        posMouse = mouse;
    }
}

void ToolBase::OnTriggerEnter(Collider& other) {
    if (!isInteractive || _currentTool != ToolType::Tool_Xi || !other.CompareTag("Item")) return;
    sinceContact_ = 0.0f;
    Rigidbody* body = other.attachedRigidbody();
    if (!body || !body->isKinematic()) return;
    body->SetIsKinematic(false);
    body->SetVelocity(kKnockVelocity);
    body->SetAngularVelocity(kKnockSpin);
}

void ToolBase::OnTriggerStay(Collider& other) {
    if (!isInteractive || _currentTool == ToolType::Tool_Xi || !other.CompareTag("Item")) return;
    sinceContact_ = 0.0f;
    Transform& t = other.transform();
    const Vector3 s = t.localScale();
    t.SetLocalScale({std::max(0.0f, s.x - kGrind), std::max(0.0f, s.y - kGrind), std::max(0.0f, s.z - kGrind)});
}

}  // namespace Game_10
