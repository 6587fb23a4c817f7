// PopUpBuilder.cpp -- layout of the offer pop-ups and their icons in reference pixels (portrait 1080 x 1920),
// the controller's scene values from the settings, and the bindings of their controls.
#include "scenes/PopUpBuilder.h"

#include <fmt/format.h>

#include "economy/IAPCatalogue.h"
#include "economy/IAPManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"
#include "screens/PopUp.h"
#include "screens/PopUpController.h"
#include "screens/UIManager.h"

namespace {

// Turns the pop-up settings into a PopUpController, a column of icons on the level screen and one
// panel per offer on a separate canvas. An offer's index in the settings ties these together: it
// is the offer's place in the controller's lists, the number in the object names and the panel's
// iconIndex. Tapping an icon passes that index to the controller, while a panel's buy and close
// controls call the PopUp on the panel itself.
const Color kInk(0.17f, 0.18f, 0.27f);
// The icons stand in a column at the right edge, under the moves counter, each with its countdown under it.
constexpr glm::vec2 kIconSize{140, 140};
// Icon centres lie 420, 635, 850 and so on below the top. The spacing leaves room for the
// countdown: the pill reaches 122 below its icon's centre (70 + 24 + 28), and the next icon begins
// at 145 (215 - 70).
constexpr float kIconFromRight = 100, kFirstIconFromTop = 420, kIconSpacing = 215;
constexpr glm::vec2 kCardSize{900, 1100};
constexpr float kControlSide = 130;

// What an offer holds, with its list price on the last line.
std::string OfferText(const std::string& text, const std::string& productId) {
    // PopUpSettings::Parse refuses offers with unknown products, so the text without a price is a
    // fallback for settings filled in some other way.
    const IAPProduct* product = IAPCatalogue::Find(productId);
    return product ? fmt::format("{}\n${}", text, IAPManager::PriceText(product->price)) : text;
}

}  // namespace

PopUpController* PopUpBuilder::Build(UIManager& screen) const {
    if (settings_.popUps.empty()) return nullptr;
    RectTransform* canvas = UIFactory::RootCanvas("PopUpController", kSortingOrder);
    PopUpController* controller = canvas->gameObject()->AddComponent<PopUpController>();
    controller->playtime = settings_.playtime;
    controller->startPopUpMinutes = settings_.startPopUpMinutes;
    // The controller keeps parallel lists, so each offer must add one entry to every list, in the
    // settings' order. Despite their names, popUpName, popUpIconName and buttonTimeBool receive
    // saved keys.
    for (const PopUpOffer& offer : settings_.popUps) {
        controller->popUpName.push_back(offer.openedKey);
        controller->popUpIconName.push_back(offer.boughtKey);
        controller->buttonTimeBool.push_back(offer.countdownKey);
        controller->buttonTime.push_back(offer.countdown);
        controller->tPI.time.push_back(offer.restart);
    }
    BuildIcons(*controller, screen);
    for (size_t i = 0; i < settings_.popUps.size(); ++i) BuildPanel(canvas->transform(), static_cast<int>(i));
    // Wiring waits until the icons and panels have been made, so that they are there to be found.
    SceneRefs::Wire(*controller);
    return controller;
}

// On the level screen, drawn over the play area and under every panel that stops play (the booster
// tutorial's, the end panels).
void PopUpBuilder::BuildIcons(PopUpController& controller, UIManager& screen) const {
    Transform& column = UIFactory::Fill("popUpIcons", screen.transform())->transform();
    // The column takes the place of the first panel found, which moves that panel and its later
    // siblings one step up: with winPanel at 6, the column becomes 6 and winPanel 7. The level
    // screen must therefore have its panels before this runs; with neither present, the column
    // stays where Fill put it.
    for (const char* firstPanel : {"boosterTutoPanelBtn", "winPanel"})
        if (Transform* panel = screen.transform().Find(firstPanel)) {
            column.SetSiblingIndex(panel->GetSiblingIndex());
            break;
        }
    for (size_t i = 0; i < settings_.popUps.size(); ++i) {
        const int index = static_cast<int>(i);
        const float fromTop = kFirstIconFromTop + kIconSpacing * static_cast<float>(i);
        Button* icon = UIFactory::ButtonAt(fmt::format("popUpIcon{}", i), column, settings_.popUps[i].icon,
                                           "", Anchor::kTopRight, {-kIconFromRight, -fromTop}, kIconSize);
        Image* pill = UIFactory::ImageAt("timerPill", icon->transform(), "popup_timer", Anchor::kBottom,
                                         {0, -24}, {180, 56});
        pill->SetRaycastTarget(false);
        UIFactory::Label(fmt::format("buttonTimeText{}", i), pill->transform(), "00:00:00", 30,
                         Anchor::kCentre, {0, 0}, {170, 50});
        PopUpController* owner = &controller;
        // The index is captured by value, so each icon keeps its own number after the loop has
        // moved on.
        icon->onClick.AddListener(owner, [owner, index] { owner->OpenPopUp(index); });
        icon->gameObject()->SetActive(false);
    }
}

void PopUpBuilder::BuildPanel(Transform& canvas, int index) const {
    const PopUpOffer& offer = settings_.popUps[static_cast<size_t>(index)];
    GameObject* panel = UIFactory::Panel(fmt::format("popUp{}", index), canvas, "offer_card", kCardSize);
    Transform& card = *panel->transform().Find("card");
    UIFactory::ImageAt("popUpTextImage", card, offer.ribbon, Anchor::kTop, {0, -95}, {500, 110})
        ->SetRaycastTarget(false);
    UIFactory::Label("title", card, offer.title, 60, Anchor::kTop, {0, -230}, {760, 90}, kInk);
    UIFactory::ImageAt("popUpImage", card, offer.picture, Anchor::kCentre, {0, 90}, {340, 340})
        ->SetRaycastTarget(false);
    UIFactory::Label("popUpText", card, OfferText(offer.text, offer.iapID), 42, Anchor::kCentre, {0, -190},
                     {780, 200}, kInk);
    // The second offer's text shares the first one's place and size, so only one of the two may be
    // visible at a time.
    UIFactory::Label("popUpText2", card, OfferText(offer.text2, offer.iapIDTwo), 42, Anchor::kCentre,
                     {0, -190}, {780, 200}, kInk)
        ->gameObject()
        ->SetActive(false);
    Button* buy =
        UIFactory::ButtonAt("buyBtn", card, "button_buy", "Buy", Anchor::kBottom, {0, 150}, {520, 140});
    Button* close = UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-80, -80},
                                        {kControlSide, kControlSide});

    PopUp* popUp = panel->AddComponent<PopUp>();
    popUp->iconIndex = index;
    // Read while the panel still stands where the layout put it, before any flight to its icon can
    // move it.
    if (RectTransform* rect = panel->GetComponent<RectTransform>()) {
        const glm::vec2 at = rect->canvasPosition();
        popUp->startPosition = {at.x, at.y, 0.0f};
    }
    popUp->popUpSecondSprite = offer.secondPicture;
    popUp->iapID = offer.iapID;
    popUp->iapIDTwo = offer.iapIDTwo;
    // Starts on the first product, to match the picture and text that the panel shows first.
    popUp->currentID = offer.iapID;
    buy->onClick.AddListener(popUp, &PopUp::Claim);
    close->onClick.AddListener(popUp, &PopUp::Exit);
    SceneRefs::Wire(*popUp);
}
