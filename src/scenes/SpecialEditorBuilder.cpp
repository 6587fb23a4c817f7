// SpecialEditorBuilder.cpp -- layout of the developer panel in reference pixels (portrait 1080 x 1920): a
// card of ten rows (five groups, levels, coins, unlocks and ads, flat colours, pickers), and the pickers'
// areas at the bottom of the screen, clear of the cluster's middle so that a picked colour can be judged.
#include "scenes/SpecialEditorBuilder.h"

#include <string>

#include "devtools/OfferEligibilityProbe.h"
#include "devtools/SpecialEditor.h"
#include "devtools/mani.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "scenes/UIFactory.h"
#include "screens/UIManager.h"

namespace {

constexpr glm::vec2 kCard{1000, 1760};
constexpr float kRow = 140, kFirstRow = -230;  // row pitch and the first row's centre below the card's top
constexpr float kControlHeight = 130;          // a finger's target
constexpr int kCaptionFont = 40;
const Color kInk(0.17f, 0.18f, 0.27f);

float RowY(int row) {
    return kFirstRow - row * kRow;
}

template <class T, class O>
void Bind(Button* button, O* owner, void (T::*operation)()) {
    button->onClick.AddListener(owner, [owner, operation] { (owner->*operation)(); });
}

// A button of the panel: the dark sprite white captions are legible on, its caption at the panel's size.
Button* PanelButton(const std::string& name, Transform& parent, const std::string& caption, glm::vec2 at,
                    float width, const std::string& sprite = "button_secondary") {
    Button* button = UIFactory::ButtonAt(name, parent, sprite, "", Anchor::kTop, at, {width, kControlHeight});
    if (!caption.empty())
        UIFactory::Label("text", button->transform(), caption, kCaptionFont, Anchor::kCentre, {0, 0},
                         {width - 20, kControlHeight});
    return button;
}

InputField* Field(const std::string& name, Transform& parent, const std::string& hint, glm::vec2 at,
                  float width, InputField::ContentType type) {
    Image* box = UIFactory::ImageAt(name, parent, "input_field", Anchor::kTop, at, {width, kControlHeight});
    InputField* field = box->gameObject()->AddComponent<InputField>();
    field->contentType = type;
    field->characterLimit = 9;
    const glm::vec2 inside{width - 30, kControlHeight};
    field->SetTextComponent(
        UIFactory::Label("text", box->transform(), "", kCaptionFont, Anchor::kCentre, {0, 0}, inside, kInk));
    field->SetPlaceholder(UIFactory::Label("placeholder", box->transform(), hint, kCaptionFont,
                                           Anchor::kCentre, {0, 0}, inside, Color(0.36f, 0.40f, 0.50f)));
    return field;
}

// A toggle with its caption; its check mark lights while it is on.
Toggle* PickerToggle(const std::string& name, Transform& parent, const std::string& caption, glm::vec2 at,
                     float width) {
    Image* back =
        UIFactory::ImageAt(name, parent, "button_secondary", Anchor::kTop, at, {width, kControlHeight});
    Toggle* toggle = back->gameObject()->AddComponent<Toggle>();
    Image* check = UIFactory::ImageAt("check", back->transform(), "toggle_check", Anchor::kCentre,
                                      {-0.5f * width + 45, 0}, {50, 50});
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    UIFactory::Label("text", back->transform(), caption, kCaptionFont, Anchor::kCentre, {35, 0},
                     {width - 110, kControlHeight});
    return toggle;
}

struct Group {
    const char* name;
    const char* caption;
    void (SpecialEditor::*on)();
    void (SpecialEditor::*off)();
};

// Where a picker shows: the lower part of the screen, with its close control over the area's top right
// corner (the picker takes every press inside the area).
GameObject* PickerArea(const std::string& name, Transform& root, SpecialEditor* editor,
                       void (SpecialEditor::*close)()) {
    RectTransform* area = UIFactory::Rect(name, root, Anchor::kBottom, {0, 320}, {700, 520});
    Button* closeBtn = UIFactory::ButtonAt("closeBtn", area->transform(), "button_close", "",
                                           Anchor::kTopRight, {-65, 80}, {kControlHeight, kControlHeight});
    Bind(closeBtn, editor, close);
    area->gameObject()->SetActive(false);
    return area->gameObject();
}

}  // namespace

SpecialEditor* SpecialEditorBuilder::Build() const {
    GameObject* canvas = GameObject::Find("UIManager");
    UIManager* ui = canvas ? canvas->GetComponent<UIManager>() : nullptr;
    GameObject* root = ui ? ui->specialEditor : nullptr;
    if (!root) return nullptr;
    // Over everything else of the level screen: a recording may be staged on any of its panels.
    root->transform().SetAsLastSibling();
    SpecialEditor* editor = root->AddComponent<SpecialEditor>();
    mani* coins = root->AddComponent<mani>();
    root->AddComponent<OfferEligibilityProbe>();
    Transform& self = root->transform();

    // The opener, under the moves counter on the right; the panel it opens covers the screen.
    GameObject* panel = UIFactory::Panel("editorPanel", self, "win_card", kCard);
    Button* open = UIFactory::ButtonAt("specialEditorBtn", self, "dev_button", "", Anchor::kTopRight,
                                       {-85, -330}, {kControlHeight, kControlHeight});
    open->transform().SetAsFirstSibling();
    open->onClick.AddListener(panel, [panel] { panel->SetActive(true); });
    Transform& card = *panel->transform().Find("card");
    UIFactory::Label("title", card, "Developer", 60, Anchor::kTop, {0, -90}, {600, 90}, kInk);
    Button* close = UIFactory::ButtonAt("editorCloseBtn", card, "button_close", "", Anchor::kTopRight,
                                        {-80, -80}, {kControlHeight, kControlHeight});
    close->onClick.AddListener(panel, [panel] { panel->SetActive(false); });

    // Rows 0 to 4: each group's caption, then its Show and Hide.
    const Group groups[] = {
        {"upPanel", "Top bar", &SpecialEditor::OnUpPanel, &SpecialEditor::OffUpPanel},
        {"booster", "Boosters", &SpecialEditor::OnBooster, &SpecialEditor::OffBooster},
        {"challenge", "Challenges", &SpecialEditor::OnChallenge, &SpecialEditor::OffChallenge},
        {"slider", "Hard progress", &SpecialEditor::OnSlider, &SpecialEditor::OffSlider},
        {"noAds", "No-ads button", &SpecialEditor::OnNoAds, &SpecialEditor::OffNoAds},
    };
    for (int row = 0; row < 5; ++row) {
        const Group& g = groups[row];
        UIFactory::Label(std::string(g.name) + "Caption", card, g.caption, 44, Anchor::kTop,
                         {-250, RowY(row)}, {420, kControlHeight}, kInk);
        Bind(PanelButton(std::string(g.name) + "On", card, "Show", {100, RowY(row)}, 240), editor, g.on);
        Bind(PanelButton(std::string(g.name) + "Off", card, "Hide", {350, RowY(row)}, 240), editor, g.off);
    }
    // Row 5: level jumps.
    Bind(PanelButton("previousLevelBtn", card, "Previous", {-360, RowY(5)}, 220), editor,
         &SpecialEditor::PreviousLevel);
    Field("levelInput", card, "Level", {-125, RowY(5)}, 210, InputField::ContentType::IntegerNumber);
    Bind(PanelButton("loadLevelBtn", card, "Load", {100, RowY(5)}, 200), editor, &SpecialEditor::LoadLevel);
    Bind(PanelButton("nextLevelBtn", card, "Next", {340, RowY(5)}, 240), editor, &SpecialEditor::NextLevel);
    // Row 6: coins.
    Field("moneyInput", card, "Coins", {-300, RowY(6)}, 340, InputField::ContentType::DecimalNumber);
    Bind(PanelButton("addCurrencyBtn", card, "Add coins", {40, RowY(6)}, 300), editor,
         &SpecialEditor::AddCurrency);
    Bind(PanelButton("maniBtn", card, "+100000", {345, RowY(6)}, 270), coins, &mani::Mani);
    // Row 7: unlocks, ads off and on.
    Bind(PanelButton("unlockChallengeBtn", card, "Unlock all", {-320, RowY(7)}, 300), editor,
         &SpecialEditor::UnlockChallenge);
    Bind(PanelButton("clearOnAdsBtn", card, "Ads off", {0, RowY(7)}, 300), editor,
         &SpecialEditor::ClearOnAds);
    Bind(PanelButton("clearOffAdsBtn", card, "Ads on", {320, RowY(7)}, 300), editor,
         &SpecialEditor::ClearOffAds);
    // Row 8: the flat backgrounds, each button its own colour.
    const std::pair<const char*, void (SpecialEditor::*)()> swatches[] = {
        {"green", &SpecialEditor::SetGreenColor},     {"blue", &SpecialEditor::SetBlueColor},
        {"magenta", &SpecialEditor::SetMagentaColor}, {"black", &SpecialEditor::SetBlackColor},
        {"white", &SpecialEditor::SetWhiteColor},
    };
    for (int i = 0; i < 5; ++i) {
        const std::string colour = swatches[i].first;
        Bind(PanelButton(colour + "Btn", card, "", {(i - 2) * 190.0f, RowY(8)}, 170, "swatch_" + colour),
             editor, swatches[i].second);
    }
    // Row 9: the pickers' switches; switching one on shows its picker over the level, the panel put away.
    auto bindToggle = [editor, panel](Toggle* toggle, void (SpecialEditor::*show)(),
                                      void (SpecialEditor::*hide)()) {
        toggle->onValueChanged.AddListener(editor, [editor, panel, show, hide](bool on) {
            if (!on) return (editor->*hide)();
            (editor->*show)();
            panel->SetActive(false);
        });
    };
    bindToggle(PickerToggle("pickerToggle", card, "Pick background", {-240, RowY(9)}, 460),
               &SpecialEditor::SetPickerColor, &SpecialEditor::ClosePicker);
    bindToggle(PickerToggle("picker2Toggle", card, "Pick pieces", {240, RowY(9)}, 460),
               &SpecialEditor::SetPickerHookleColor, &SpecialEditor::ClosePicker2);
    // Row 10: the store wiped (progress, coins, every flag), at the bottom, apart from the rest.
    Bind(PanelButton("clearAllBtn", card, "Clear all saved data", {0, RowY(10) - 20}, 600, "button_danger"),
         editor, &SpecialEditor::ClearAllPlayerPref);

    PickerArea("picker", self, editor, &SpecialEditor::ClosePicker);
    PickerArea("picker2", self, editor, &SpecialEditor::ClosePicker2);
    SceneRefs::Wire(*editor);
    return editor;
}
