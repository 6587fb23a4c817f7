// UIManagerReferences.cpp -- the level screen's scene references, declared once: the builder wires them by
// name and a test checks them in every level and challenge scene. An object is named after its field unless
// a path says otherwise.
#include "boosters/BoosterUI.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneRefs.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "screens/UIManager.h"

void UIManager::VisitReferences(SceneRefVisitor& v) {
    // Top bar. The coin shop and the challenge list will show the balance too; no scene has them yet.
    v.Ref("inGameMoneyTxt", inGameMoneyTxt);
    v.Ref("inShopMoneyTxt", inShopMoneyTxt, {.optional = true});
    v.Ref("inChallengeMoneyTxt", inChallengeMoneyTxt, {.optional = true});
    v.Ref("levelCountText", levelCountText);
    v.Ref("timerText", timerText);
    v.Ref("upPanelImage", upPanelImage);
    v.Ref("settingImage", settingImage, {.path = "settingsBtn"});  // the settings button's own image
    v.Ref("timePanelImage", timePanelImage);
    v.Ref("backGroundImage", backGroundImage);
    v.Ref("backGroundImage2", backGroundImage2);
    v.Ref("coinPanelButton", coinPanelButton);
    v.Ref("settingsBtn", settingsBtn);
    v.Ref("Level", Level);
    v.Ref("specialEditor", specialEditor);  // the developer panel, built after the screen (SpecialEditorBuilder)
    // Clock effects and level banners.
    v.Ref("freeze", freeze);
    v.Ref("freezeBG", freezeBG);
    v.Ref("redAlert", redAlert);
    v.Ref("hardLevel", hardLevel);
    v.Ref("veryHardLevel", veryHardLevel);
    // Win panel.
    v.Ref("winPanel", winPanel);
    v.Ref("winTxtImg", winTxtImg);
    v.Ref("emojiImg", emojiImg);
    v.Ref("shineImg", shineImg);
    v.Ref("gainTxt", gainTxt);
    v.Ref("nextBtn", nextBtn);
    v.Ref("nextBtn2", nextBtn2);
    v.Ref("x2Value", x2Value);
    v.Ref("x2ValueText", x2ValueText);
    // Fail panel, its two continue offers and the retry choices.
    v.Ref("failPanel", failPanel);
    v.Ref("failTxt", failTxt);
    v.Ref("failImg", failImg);
    v.Ref("failTime", failTime);
    v.Ref("failMove", failMove);
    v.Ref("timerLast", timerLast);
    v.Ref("moveLast", moveLast);
    v.Ref("failNormal", failNormal);
    v.Ref("failHard", failHard);
    v.Ref("failVeryHard", failVeryHard);
    v.Ref("continueBtn", continueBtn);
    v.Ref("continueText", continueText);
    v.Ref("moveCountText", moveCountText);
    v.Ref("rtBtn", rtBtn);
    v.Ref("rtBtnHard", rtBtnHard);
    v.Ref("rtBtnVeryHard", rtBtnVeryHard);
    v.Ref("rtBtn2", rtBtn2);
    v.Ref("rtBtnHard2", rtBtnHard2);
    v.Ref("rtBtnVeryHard2", rtBtnVeryHard2);
    v.Ref("special", special);
    v.Ref("special2", special2);
    v.Ref("sliderSpecial", sliderSpecial);
    v.Ref("sliderSpecial2", sliderSpecial2);
    v.Ref("specialGoldBtn", specialGoldBtn);
    v.Ref("specialGoldBtn2", specialGoldBtn2);
    // Challenge. The tab labels belong to the challenge panel, which challenge scenes do not hold.
    v.Ref("challengeTimerText", challengeTimerText);
    v.Ref("exit", exit);
    v.Ref("normalText", normalText, {.optional = true});
    v.Ref("hardText", hardText, {.optional = true});
    v.Ref("hardSliderPanel", hardSliderPanel);
    v.Ref("hardSlider", hardSlider);
    v.Ref("hardSliderText", hardSliderText);
    v.Ref("imporIcon", imporIcon);
    // No-ads.
    v.Ref("noAdsPanel", noAdsPanel);
    v.Ref("noAdsBtn", noAdsBtn);
    v.Ref("noAdsSpritesButton", noAdsSpritesButton);
    v.Ref("content", content);
    v.Ref("bannerOfferPanel", bannerOfferPanel);
    v.Ref("adsNotReady", adsNotReady);
    // Settings toggles: the settings panel has controls of the same names.
    v.Ref("soundToggle", soundToggle, {.path = "levelSettings/soundToggle"});
    v.Ref("vibrationToggle", vibrationToggle, {.path = "levelSettings/vibrationToggle"});
    v.Ref("soundBtn", soundBtn, {.path = "levelSettings/soundBtn"});
    v.Ref("vibrationBtn", vibrationBtn, {.path = "levelSettings/vibrationBtn"});
    v.Ref("privacyBtn", privacyBtn, {.path = "levelSettings/privacyBtn"});
    // Boosters.
    v.List("boosters", boosters, SceneRefs::Numbered("booster{}", kBoosterSlots));
    v.Ref("boosterBG", boosterBG);
    v.Ref("boosterTutoPanelBtn", boosterTutoPanelBtn);
    v.Ref("boosterTutoImg", boosterTutoImg);
    v.Ref("boosterHandImg", boosterHandImg);
}
