// ShopPanelBuilder.cpp -- layout of the shop panel in reference pixels (portrait 1080 x 1920), its product
// lists and the bindings of its controls.
#include "scenes/ShopPanelBuilder.h"

#include <fmt/format.h>

#include "economy/IAPCatalogue.h"
#include "economy/IAPManager.h"
#include "economy/InGameShop.h"
#include "economy/ShopSystem.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "scenes/UIFactory.h"

namespace {

// Builds the whole shop panel once and hands it over as a ShopSystem whose fields point at what
// was made. Build creates the canvas and hidden panel first, then the four tabs with their content
// rects, and only then fills each tab, because the fillers find their parent through the list the
// tab loop wrote. Products in the first three tabs get their press listener here, while the
// bundles are handed to ShopSystem as buttons and ids in matching order. Prices are looked up
// while building, so a label keeps the price it was built with.
const Color kInk(0.17f, 0.18f, 0.27f);

// The card: a title row with the close control in its corner, the row of tabs, then the active tab's
// content. Every control is at least kControlSide tall (44 points on a 375-point-wide phone).
constexpr float kControlSide = 128;
// The vertical figures have to fit together: tabs centred at 235 and 128 tall end at 299, the
// content starts at 330 and, being 740 tall, ends at 1070, inside the card's 1100.
constexpr glm::vec2 kCard{1000, 1100};
constexpr float kTitleRow = 85, kTabRow = 235, kContentTop = 330;  // from the card's top
constexpr glm::vec2 kTab{220, kControlSide};
// Must stay above the tab width of 220: the pitch leaves 15 between neighbours, and the outer tabs
// reach 352.5 + 110 = 462.5 from the middle, inside the card's half width of 500.
constexpr float kTabPitch = 235;
constexpr int kTabFont = 44;
constexpr glm::vec2 kContent{960, 740};  // the tallest tab, the bundles, in two rows

// An id that the catalogue doesn't hold gives an empty price instead of failing; the button is
// still built, with a blank tag.
std::string PriceOf(std::string_view productId) {
    const IAPProduct* product = IAPCatalogue::Find(productId);
    return product ? "$" + IAPManager::PriceText(product->price) : "";
}

// Plain pointers suffice because the tables below hold string literals, which outlive the panel.
// None may be null, since each is turned into a std::string.
struct Item {
    const char* id;
    const char* title;
    const char* detail;
    const char* sprite;
};

// A product button of the first three tabs: it sells through the coin shop of the scene.
void Sell(Button* button, ShopSystem& owner, const char* id) {
    // The listener keeps its own copy of the id. The coin shop is looked up at each press, not
    // while building, so the two can be created in either order, and a press without a coin shop
    // does nothing.
    button->onClick.AddListener(&owner, [productId = std::string(id)] {
        if (InGameShop::Instance) InGameShop::Instance->PurchaseItem(productId);
    });
}

// Lays `items` out in rows of three under `parent`, from its top.
void Grid(ShopSystem& owner, Transform& parent, const std::vector<Item>& items, glm::vec2 size) {
    for (size_t i = 0; i < items.size(); ++i) {
        // The cast to int comes before the subtraction because i is unsigned: column 0 would
        // otherwise wrap to a huge number instead of giving -1. The columns land at -310, 0 and
        // 310.
        const glm::vec2 at{(static_cast<int>(i % 3) - 1) * 310.0f,
                           -size.y / 2 - 20 - (i / 3) * (size.y + 30)};
        Button* b =
            UIFactory::ProductButton(fmt::format("item{}", i), parent, items[i].sprite, items[i].title,
                                     items[i].detail, PriceOf(items[i].id), Anchor::kTop, at, size);
        Sell(b, owner, items[i].id);
    }
}

// A bundle of the bundle tab inside its holder, which the set switch shows or hides.
Button* Bundle(Transform& content, const std::string& holderName, const Item& item, glm::vec2 at) {
    // The button is centred in a holder of its own size, so hiding the holder hides the bundle
    // without touching the button's own state.
    RectTransform* holder = UIFactory::Rect(holderName, content, Anchor::kTop, at, {290, 320});
    return UIFactory::ProductButton("bundleBtn", holder->transform(), item.sprite, item.title, item.detail,
                                    PriceOf(item.id), Anchor::kCentre, {0, 0}, {290, 320});
}

}  // namespace

ShopSystem* ShopPanelBuilder::Build() const {
    RectTransform* canvas = UIFactory::RootCanvas("ShopSystem", kSortingOrder);
    ShopSystem* shop = canvas->gameObject()->AddComponent<ShopSystem>();
    shop->shopPanel = UIFactory::Panel("shopPanel", shop->transform(), "shop_card", kCard);
    // Relies on UIFactory::Panel naming its card child "card"; the result is dereferenced
    // unchecked, so a rename there must be matched here.
    Transform& card = *shop->shopPanel->transform().Find("card");
    UIFactory::Label("title", card, "Shop", 64, Anchor::kTop, {0, -kTitleRow}, {600, 90}, kInk);
    Button* close = UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight,
                                        {-kTitleRow, -kTitleRow}, {kControlSide, kControlSide});
    close->onClick.AddListener(shop, [shop] { shop->ToggleShop(false); });

    const char* tabNames[] = {"Coins", "Hearts", "No ads", "Bundles"};
    for (int i = 0; i < 4; ++i) {
        // Tab 0 starts selected: its picture here and its active scroller below must agree.
        const char* picture = i == 0 ? "tab_on" : "tab_off";
        // The caption is left empty because ButtonAt would size it from the height, 57 for a
        // 128-tall tab; the label added next uses kTabFont and is kept for ShopBtn.
        Button* tab = UIFactory::ButtonAt(fmt::format("tab{}", i), card, picture, "", Anchor::kTop,
                                          {(i - 1.5f) * kTabPitch, -kTabRow}, kTab);
        Text* caption =
            UIFactory::Label("text", tab->transform(), tabNames[i], kTabFont, Anchor::kCentre, {0, 0}, kTab);
        tab->onClick.AddListener(shop, [shop, i] { shop->SelectShopBtn(i); });
        // The rect is placed by its centre, so half the content height is added to its top: -330 -
        // 370 = -700.
        RectTransform* scroller = UIFactory::Rect(fmt::format("scroller{}", i), card, Anchor::kTop,
                                                  {0, -kContentTop - 0.5f * kContent.y}, kContent);
        scroller->gameObject()->SetActive(i == 0);
        // The position in this list is the tab number that SelectShopBtn receives and that
        // content() below uses, so tabs must be appended in order.
        shop->shopBtns.push_back(
            ShopBtn{tab->GetComponent<Image>(), "tab_on", "tab_off", scroller->gameObject(), caption});
    }
    // Usable only after the loop above has filled shopBtns; the index isn't checked.
    auto content = [shop](int tab) -> Transform& { return shop->shopBtns[tab].scroller->transform(); };

    Grid(*shop, content(0),
         {{"hookle_1kgold", "1000", "coins", "coin_pack"},
          {"hookle_5kgold", "5000", "coins", "coin_pack"},
          {"hookle_10kgold", "10000", "coins", "coin_pack"},
          {"hookle_25kgold", "25000", "coins", "coin_pack"},
          {"hookle_50kgold", "50000", "coins", "coin_pack"},
          {"hookle_100kgold", "100000", "coins", "coin_pack"}},
         {290, 260});
    Grid(*shop, content(1),
         {{"hookle_1h_liveandcoins", "1 hour", "unlimited hearts and 5000 coins", "bundle_hearts"},
          {"hookle_minibundle", "Mini", "15 min hearts, a booster each, 1750 coins", "bundle_row"},
          {"hookle_largebundle", "Large", "45 min hearts, 3 boosters each, 4000 coins", "bundle_row"}},
         {290, 360});
    Grid(*shop, content(2),
         {{"hookle_noadsnew", "No ads", "no more ads, for good", "bundle_noads_hearts"},
          {"hookle_specialgoldpack", "Gold pack", "2000 coins", "coin_pack"}},
         {290, 360});

    // The bundle tab: the ads-on set shows until ad removal is owned, then the standard set.
    RectTransform* bundles = UIFactory::Rect("iapContent", content(3), Anchor::kTop, {0, -550}, {960, 1100});
    // Stretches the rect across its parent's width while keeping it tied to the top edge. The size
    // is then set again because with stretched anchors it counts as an addition to the parent's
    // width: 0 means exactly as wide, where the earlier 960 would double it.
    bundles->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bundles->SetSizeDelta({0.0f, 1100.0f});
    shop->iapContent = bundles;
    const Item adsOn[] = {
        {"hookle_starterpack", "Starter", "No ads, 1000 coins, a booster each", "bundle_starter"},
        {"hookle_superbundle", "Super", "No ads, 15000 coins, 9 boosters", "bundle_super"},
        {"hookle_vipbundle", "VIP", "No ads, 35000 coins, 17 boosters", "bundle_vip"},
        {"hookle_noads_1h_liveandcoins", "Hearts", "No ads, 1 h hearts, 2500 coins", "bundle_noads_hearts"}};
    for (int i = 0; i < 4; ++i) {
        // Three to a row, as in Grid: the fourth bundle (i = 3) wraps to x = -310, y = -530, and
        // its lower edge at 690 still fits the content's 740.
        const glm::vec2 at{(i % 3 - 1) * 310.0f, -180.0f - (i / 3) * 350.0f};
        shop->noAdsBundleBtns.push_back(
            Bundle(bundles->transform(), fmt::format("noAdsBundle{}", i), adsOn[i], at));
        // Buttons and ids are parallel lists: entry i of one belongs to entry i of the other, so
        // both must grow in the same pass.
        shop->noAdsBundleIds.push_back(adsOn[i].id);
    }
    const Item standard[] = {{"hookle_superbundle_2", "Super", "15000 coins\n9 boosters", "bundle_super_2"},
                             {"hookle_vipbundle_2", "VIP", "35000 coins\n17 boosters", "bundle_vip_2"},
                             {"hookle_1h_liveandcoins", "Hearts", "1 h hearts\n5000 coins", "bundle_hearts"}};
    for (int i = 0; i < 3; ++i) {
        Button* b = Bundle(bundles->transform(), fmt::format("standartBundle{}", i), standard[i],
                           {(i - 1) * 310.0f, -180.0f});
        // The parent is the holder made by Bundle. Hiding it here lets the ads-on set, which
        // occupies the same places, be the one shown at first.
        b->transform().parent()->gameObject()->SetActive(false);
        shop->standartBundleBtns.push_back(b);
        shop->standartBundleIds.push_back(standard[i].id);
    }
    return shop;
}
