#pragma once
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "support/EngineFixture.h"

namespace fb::test {

/// An engine with the UI system (ad cards are UI), three toys for the house ad network to promote
/// and helpers for it.
class AdsSdkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallUI();
        sdk::HouseAdNetwork::SetToys({{"ToyA", "Toy A", Color::Hex(0xF7A8C4), nullptr},
                                      {"ToyB", "Toy B", Color::Hex(0xA8D8F7), nullptr},
                                      {"ToyC", "Toy C", Color::Hex(0xB5EAD7), nullptr}});
    }
    /// Runs frames covering this many seconds of unscaled time.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// The "event" fields of the ad trace, in order.
    static std::vector<std::string> AdEvents() {
        std::vector<std::string> out;
        for (auto& e : Trace::OfKind("ad")) out.push_back(e["event"].get<std::string>());
        return out;
    }
    static int CountAd(const std::string& event) {
        int n = 0;
        for (auto& e : Trace::OfKind("ad")) n += e["event"] == event;
        return n;
    }
    /// The named child of the current card's "Card" object.
    static GameObject* CardPart(const std::string& name) {
        sdk::AdCardView* card = sdk::HouseAdNetwork::CurrentCard();
        if (!card) return nullptr;
        Transform& root = card->transform();
        for (int i = 0; i < root.childCount(); ++i) {
            Transform& c = root.GetChild(i);
            if (c.gameObject().name != "Card") continue;
            for (int j = 0; j < c.childCount(); ++j)
                if (c.GetChild(j).gameObject().name == name) return &c.GetChild(j).gameObject();
        }
        return nullptr;
    }
};

}  // namespace fb::test
