/*
 * Builds the rating dialog in code and registers its builder under the path that
 * DialogManager::Awake instantiates, so the registration has to come before that Awake. The root
 * carries the backdrop, the pop animation and Dialog_Rate; the card beneath it carries the texts,
 * the stars and both buttons. Taps run from the buttons' listeners to Dialog_Rate, which hides
 * itself through DialogManager.
 */
#include "ui/dialogs/DialogTemplates.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"
#include "ui/dialogs/DialogManager.h"

namespace fb {

using namespace uibuild;

GameObject& BuildRateDialog(Transform* parent) {
    // The whole dialog scales, its dimmed backdrop too; the backdrop keeps taps off the view below.
    GameObject& root = CreateUIObject("DialogRate", parent);
    Rt(root).Stretch();
    Fill(root, Color(0.18f, 0.13f, 0.28f, 0.42f));
    root.transform().SetLocalScale(Vector3::zero());  // pops in from nothing
    // Added before Dialog_Rate, which takes a reference to it while being set up.
    auto& anim = root.AddComponent<BaseDialogAnimation>();
    Dialog_Rate& dialog = root.AddComponentWith<Dialog_Rate>([&](Dialog_Rate& d) {
        d.index = DialogIndex::DialogRate;
        d.baseDialogAnimation = &anim;
    });

    GameObject& card = Box("Card", root.transform(), {0.5f, 0.5f}, {0, -30}, {860, 940});
    WithShadow(Fill(card, palette::card, 64.0f), 16.0f, 40.0f);

    // Centred on the card's top edge, so the upper 105 of its 210 units stand out above the card.
    GameObject& badge = Box("Badge", card.transform(), {0.5f, 1}, {0, 0}, {210, 210});
    WithShadow(Fill(badge, palette::pink, 105.0f), 8.0f, 24.0f).raycastTarget = false;
    Icon(badge.transform(), "star", 124, palette::card);

    // With the pivot at the top, positions are upper edges: the title spans 190 to 280 units below
    // the card's top, and the body starts at 296.
    GameObject& title = Box("Title", card.transform(), {0.5f, 1}, {0, -190}, {760, 90}, {0.5f, 1});
    Label(title, "Enjoying Fidget Box?", 62, palette::ink, true);
    GameObject& body = Box("Body", card.transform(), {0.5f, 1}, {0, -296}, {720, 190}, {0.5f, 1});
    Text& bodyText = Label(body, "If the toys made you smile, please give us five stars. It helps a lot!", 42,
                           palette::inkSoft, false, TextAnchor::UpperCenter);
    bodyText.lineSpacing = 1.15f;

    GameObject& stars = Box("Stars", card.transform(), {0.5f, 1}, {0, -565}, {720, 130});
    for (int i = 0; i < 5; ++i) {
        // Index 2 lies in the middle: the offsets are -276, -138, 0, 138 and 276, which leaves 16
        // units between slots 122 wide.
        GameObject& slot = Box("Star", stars.transform(), {0.5f, 0.5f}, {(i - 2) * 138.0f, 0}, {122, 122});
        Icon(slot.transform(), "star", 122, palette::butter);
    }

    GameObject& rate = Box("Btn_Rate", card.transform(), {0.5f, 0}, {0, 150}, {560, 150});
    WithShadow(Fill(rate, palette::pink, 75.0f), 8.0f, 22.0f);
    GameObject& rateText = Stretched("Text", rate.transform());
    Label(rateText, "Rate", 64, palette::card, true);
    Button& rateButton = rate.AddComponent<Button>();

    GameObject& close = Box("Btn_Close", card.transform(), {1, 1}, {-72, -72}, {96, 96});
    Fill(close, palette::lavenderPale, 48.0f);
    Icon(close.transform(), "close", 48, palette::inkSoft);
    Button& closeButton = close.AddComponent<Button>();
    // Without this reference the back key would stop at the dialog and close nothing.
    dialog.btn_Close = &closeButton;

    // The listeners outlive this function, so they hold a Ref rather than the local reference.
    Ref<Dialog_Rate> self(&dialog);
    rateButton.onClick.AddListener([self] {
        if (self) self->OnClick_Btn_Rate();
    });
    closeButton.onClick.AddListener([self] {
        if (self) self->HideRate();
    });
    return root;
}

// The path must equal "Dialog/" plus DialogName of the index, since the manager composes it that
// way.
void RegisterDialogTemplates() { Resources::RegisterTemplate("Dialog/DialogRate", BuildRateDialog); }

}  // namespace fb
