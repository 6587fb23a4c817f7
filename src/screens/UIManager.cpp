// UIManager.cpp -- the level screen: start-up, the per-frame level clock and its effects, the win and fail
// panels, and every way out of a level. Continue offers, special packs, x2 and freeze: ContinueOffers.cpp.
#include "screens/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "boosters/BoosterManager.h"
#include "boosters/BoosterUI.h"
#include "data/RemoteSettings.h"
#include "data/SavedKeys.h"
#include "economy/AdManager.h"
#include "economy/InGameShop.h"
#include "economy/OrvelEvent.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "level/TimeController.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/JsonRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Sound.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "progression/ChallengeManager.h"
#include "progression/HeartSystem.h"
#include "progression/LevelMap.h"
#include "screens/ListEntry.h"
#include "screens/ScreenRefs.h"
#include "screens/SettingsManager.h"

using screen::ChallengeEvent;
using screen::Publisher;
using screen::Show;
using screen::Write;

namespace {

// The list lookup comes before the image test, so a bad index reaches ListEntry, with the list's
// name, even in a scene without that image. A null entry leaves the current sprite in place.
void ShowSprite(Image* image, const std::vector<std::string>& sprites, int index, const char* listName) {
    if (const std::string* sprite = ListEntry(sprites, index, listName); sprite && image)
        image->SetSprite(*sprite);
}
// Scene references are optional, so a missing button is skipped and the callers need no checks.
// The owner goes to AddListener along with the member function to call on it.
void Wire(Button* button, UIManager* owner, void (UIManager::*action)()) {
    if (button) button->onClick.AddListener(owner, action);
}
// Some controls are referenced as plain objects because the code also shows and hides them. A null
// object or one without a Button gives null, which Wire accepts.
Button* ButtonOf(GameObject* object) {
    return object ? object->GetComponent<Button>() : nullptr;
}
void PlayHaptic(HapticPreset preset) {
    if (PlatformServices::current) PlatformServices::current->Haptics().Play(preset);
}
void SetHapticsOn(bool on) {
    if (PlatformServices::current) PlatformServices::current->Haptics().SetEnabled(on);
}
// A settings switch shown as a bar: slides to its new end in 0.25 s.
void SlideSwitch(Slider* bar, float to) {
    if (!bar) return;
    Tweens::To<float>(
        bar, [bar] { return bar->value(); }, [bar](const float& v) { bar->SetValue(v); }, to, 0.25f);
}

// The values of the saved LevelMode. SetUI uses the same number as an index, so each themed sprite
// list must be ordered normal, hard, very hard.
constexpr int kModeNormal = 0, kModeHard = 1, kModeVeryHard = 2;

}  // namespace

// ---- Formats -------------------------------------------------------------------------------------------

std::string UIManager::ClockText(float t) {
    // Keeps the conversion to int in range: casting a float too large for an int is undefined
    // behaviour in C++.
    constexpr float kWholeMinutes = 1.0e6f;
    // Written as a negated comparison so that NaN is caught together with negative times; `t < 0`
    // would let NaN through.
    if (!(t >= 0.0f)) return "00:00";
    // Both parts are rounded down: 125.9 s gives 2 minutes and 5 seconds, "02:05". The label
    // therefore reaches 00:00 during the last second, before the time is used up.
    const float minutes = std::floor(t / 60.0f), seconds = std::floor(std::fmod(t, 60.0f));
    // The running clock writes this every frame. Whole numbers well inside an int read the same in integer
    // digits, which format several times faster than a float.
    if (minutes < kWholeMinutes)
        return fmt::format("{:02}:{:02}", static_cast<int>(minutes), static_cast<int>(seconds));
    // Reached from a million minutes up, where the digits are formatted straight from the float.
    return fmt::format("{:02.0f}:{:02.0f}", minutes, seconds);
}

// Used for the label before the clock runs. 90.5 s reads "01:31" here and "01:30" in ClockText, so
// the two are not interchangeable.
std::string UIManager::ClockTextRounded(float t) {
    if (!(t >= 0.0f)) return "00:00";
    // Half away from zero, as the label's number format rounds; 59.6 s left reads "00:60".
    return fmt::format("{:02.0f}:{:02.0f}", std::floor(t / 60.0f), std::round(std::fmod(t, 60.0f)));
}

// Seven significant digits without trailing zeros: 900 reads "900" and 1234567 reads in full,
// while 12345678 turns into "1.234568e+07".
std::string UIManager::MoneyText(float amount) {
    return fmt::format("{:.7g}", amount);
}

// ---- Lifecycle -----------------------------------------------------------------------------------------

void UIManager::Awake() {
    // Each new level screen replaces the published one, unlike SettingsManager, where the first
    // one stays.
    instance = this;
    // One-shot flags that a challenge button sets just before it loads this scene.
    challange = SavedKeys::Challenge.Get();
    // Both flags are copied into members here because Start clears the saved ones; from then on
    // the code must ask the members whether this is a challenge.
    challangeHardpref = SavedKeys::ChallengeHard.Get();
}

// The order matters. ResetUI loads currentLevel and clears levelStarted, so it must precede
// StartLvl, which reports that level and sets the flag. ApplyRemoteSwitches must run before the
// last call, which compares currentLevel with x2ValueLevel.
void UIManager::Start() {
    BuildClockPulse();
    // Filled in advance so that the first freeze has its full length; EndFreeze refills it for the
    // next one.
    freezeCounter = FreezeLength();
    gameOn = true;
    Application::SetKeepAwake(true);
    Write(continueText, "900");
    Write(moveCountText, "500");
    Write(timerText, ClockTextRounded(timer));
    if (settingsBtn)
        settingsBtn->onClick.AddListener(this, [] {
            if (SettingsManager::Instance) SettingsManager::Instance->OpenSettingsPanel();
        });
    const int vibration = SavedKeys::Vibration.Get();
    if (vibrationToggle) vibrationToggle->SetValue(static_cast<float>(vibration));
    Wire(vibrationBtn, this, &UIManager::ToggleVibration);
    // The haptics follow the switch when the scene has one, and otherwise the saved value, where
    // only 1 means on.
    SetHapticsOn(vibrationToggle ? vibrationToggle->value() == 1.0f : vibration == 1);
    ApplyRemoteSwitches();
    if (soundToggle) soundToggle->SetValue(static_cast<float>(SavedKeys::Sound.Get()));
    Wire(soundBtn, this, &UIManager::ToggleAudio);
    WireButtons();
    // Cleared once the members hold them, so that the next scene load is a regular level unless
    // someone sets the flags again, as ReloadActiveScene does for a retry.
    SavedKeys::Challenge.Set(0);
    SavedKeys::ChallengeHard.Set(0);
    ResetUI();
    StartCoroutine(Init());
    // Must be set before StartLvl, which puts the hard variant into the name of the start event.
    if (challangeHardpref == 1) challengeHard = true;
    StartLvl();
    adsEnable = RemoteSettings::AdsFirstInterEnable.Get();
    PurchaseControl();
    LevelUp = RemoteSettings::LevelUp.Get();
    if (LevelUp) Show(Level, true);
    ApplyChallengeSettings();
    if (challengeHard && challange == 1 && challengeTimerText)
        challengeTimerText->gameObject()->SetActive(true);
    InitHardSlider();
    if (OrvelEvent::Instance) OrvelEvent::Instance->RateUs(currentLevel);
    if (coinPanelButton)
        coinPanelButton->onClick.AddListener(this, [] {
            if (InGameShop::Instance) InGameShop::Instance->OpenCoinPanel();
        });
    // Both buttons buy the same product.
    for (Button* special : {specialGoldBtn, specialGoldBtn2})
        if (special)
            special->onClick.AddListener(this, [] {
                if (InGameShop::Instance) InGameShop::Instance->PurchaseItem("hookle_specialgoldpack");
            });
    OfferOnlyPlainContinueBelowX2Level();
}

void UIManager::Update() {
    RunClock();
}

// The pulse's strength from 0 to 1. It is 0 while the time left is at least the two constants
// added together, 0.5 with half the ease-in gone, and 1 from kPulseFromSeconds down.
float UIManager::PulseDepth(float timeLeft) {
    return std::clamp((kPulseFromSeconds + kPulseEaseInSeconds - timeLeft) / kPulseEaseInSeconds, 0.0f, 1.0f);
}

// The pulse plays and pauses exactly as the clock runs and stops; what it writes is the label's scale, 1 to
// 1.1 and back in 0.5 s each way, by the depth the time left gives it. While the depth is 0 it writes the
// scale the label already has, so nothing on screen changes and no frame is presented for it.
void UIManager::BuildClockPulse() {
    if (!timerText) return;
    Transform& label = timerText->transform();
    label.SetLocalScale(glm::vec3(1.0f));
    Transform* target = &label;
    // The tween may still run when the screen has gone, so the setter holds a checked reference
    // and falls back to full depth instead of reading a dead timer.
    const Ref<UIManager> self(this);
    Tween& pulse = Tweens::To<float>(
                       target, [] { return 0.0f; },
                       [target, self](const float& swing) {
                           const float depth = self ? PulseDepth(self->timer) : 1.0f;
                           target->SetLocalScale(glm::vec3(1.0f + 0.1f * swing * depth));
                       },
                       1.0f, 0.5f)
                       .SetLoops(-1, LoopType::Yoyo);
    // Created paused, since the clock is not running yet; RunClock starts it on the first counted
    // frame that is not frozen.
    pulse.Pause();
    timerTween = &pulse;
}

void UIManager::ApplyRemoteSwitches() {
    specialEditorIsActive = RemoteSettings::SpecialEditor.Get();
    x2ValueLevel = RemoteSettings::X2ValueLevel.Get();
    closeNoAdsShopItems = RemoteSettings::CloseNoAdsShopItems.Get();
    // The two branches exclude each other: either the no-ads items disappear and the content keeps
    // its scene size, or the items stay and the content is set 4100 high.
    if (closeNoAdsShopItems) {
        for (GameObject* item : noAdsShopItems) Show(item, false);
    } else if (content) {
        content->SetSizeDelta({0.0f, 4100.0f});
    }
    if (specialEditorIsActive) Show(specialEditor, true);
}

void UIManager::WireButtons() {
    Wire(privacyBtn, this, &UIManager::Settings);
    // Both continue buttons lead to NextLevel. Only one is meant to be offered at a time, and
    // LeaveOnce stops a second press from counting the level twice.
    Wire(ButtonOf(nextBtn), this, &UIManager::NextLevel);
    Wire(ButtonOf(nextBtn2), this, &UIManager::NextLevel);
    Wire(ButtonOf(x2Value), this, &UIManager::RewardX2);
    Wire(continueBtn, this, &UIManager::KeepPlaying);
    for (Button* retry : {rtBtn, rtBtnHard, rtBtnVeryHard}) Wire(retry, this, &UIManager::TryAgainHeart);
    for (Button* giveUp : {rtBtn2, rtBtnHard2, rtBtnVeryHard2}) Wire(giveUp, this, &UIManager::GiveUp);
}

void UIManager::ApplyChallengeSettings() {
    // The settings record lives with the challenge manager, beside the list it fills; no manager, no copy.
    if (ChallengeManager* challenges = ChallengeManager::instance) {
        // A reference, so the remote values are parsed straight into the manager's own record.
        // That happens in a challenge only; a regular level passes the record on as it stands.
        ChallengeLevelData& settings = challenges->challengeLevelData;
        if (challange == 1)
            JsonRecord::ParseOver(settings, RemoteSettings::Challenge_Level_Settings.Get(),
                                  "Challenge_Level_Settings");
        ChallengeManager::CopySettings(settings, challenges->challengeLevels, challange != 1);
    }
    if (challange != 1) Show(exit, false);
}

void UIManager::OfferOnlyPlainContinueBelowX2Level() {
    // With x2ValueLevel at 5, levels 1 to 4 get the single plain button, while level 5 and later
    // keep the buttons as the scene has them.
    if (currentLevel >= x2ValueLevel) return;
    Show(nextBtn, false);
    Show(x2Value, false);
    Show(nextBtn2, true);
}

// ---- Reset and level start -----------------------------------------------------------------------------

void UIManager::ResetUI() {
    // The level number must be read before HeaderText builds the header from it. Clearing
    // levelStarted allows one more start report, which StartLvl sends.
    SetUI();
    levelStarted = false;
    Show(failPanel, false);
    Show(winPanel, false);
    currentLevel = SavedKeys::LEVEL.Get();
    currentLevelID = SavedKeys::LevelIndex.Get();
    Write(levelCountText, HeaderText());
    if (GameManager::instance) GameManager::instance->SetState(GameManager::State::play);
    // tempTimer keeps the starting time while timer counts down; their difference is the level
    // time reported on completion. With build index 2 entry 0 is used. Without a matching entry
    // both keep their earlier values.
    if (TimeController* times = TimeController::instance) {
        times->TimeSet();
        // Entry k of the time list belongs to the level scene with build index k + 2.
        if (const float* seconds =
                ListEntry(times->timeData.seconds, SavedKeys::LevelIndex.Get() - 2, "the level time list"))
            timer = tempTimer = *seconds;
    }
    Write(timerText, ClockTextRounded(timer));
}

std::string UIManager::HeaderText() const {
    if (challange != 1) return fmt::format("Level {}", currentLevel);
    // The challenge number counts from 1 and the list from 0, so challenge 3 is entry 2. If the
    // manager or the entry is absent, the header falls back to the button's number.
    const int n = SavedKeys::ChallengeButton.Get();
    const ChallengeData* c =
        ChallengeManager::instance
            ? ListEntry(ChallengeManager::instance->challengeLevels, n - 1, "the challenge list")
            : nullptr;
    return fmt::format("Challenge {}", c ? c->levelID : n);
}

void UIManager::SetUI() {
    // The saved mode picks the look of the whole screen. Both backgrounds take their sprite from
    // the same list.
    const int mode = SavedKeys::LevelMode.Get();
    ShowSprite(timePanelImage, timePanels, mode, "timePanels");
    ShowSprite(backGroundImage, backGrounds, mode, "backGrounds");
    ShowSprite(backGroundImage2, backGrounds, mode, "backGrounds");
    ShowSprite(upPanelImage, upPanels, mode, "upPanels");
    ShowSprite(settingImage, settings, mode, "settings");
    RecolourClock(mode);
}

void UIManager::RecolourClock(int levelMode) {
    if (!timerText) return;
    // The divisions turn 8-bit channel values into the 0 to 1 range. A mode outside the three
    // leaves the label's colour as the scene set it.
    switch (levelMode) {
        case kModeNormal:
            timerText->SetColor(Color(23 / 255.0f, 102 / 255.0f, 211 / 255.0f));
            break;
        case kModeHard:
            timerText->SetColor(Color(113 / 255.0f, 27 / 255.0f, 237 / 255.0f));
            break;
        case kModeVeryHard:
            timerText->SetColor(Color(163 / 255.0f, 18 / 255.0f, 18 / 255.0f));
            break;
        default:
            break;
    }
}

Routine UIManager::Init() {
    // The difficulty banner appears 0.1 s after the start and is taken down 2 s later. A normal
    // level shows none.
    co_await WaitForSeconds(0.1f);
    const int mode = SavedKeys::LevelMode.Get();
    if (mode == kModeHard) Show(hardLevel, true);
    if (mode == kModeVeryHard) Show(veryHardLevel, true);
    co_await WaitForSeconds(2.0f);
    // Both are hidden without asking which was shown, so a change of the saved mode during the
    // wait cannot leave a banner up.
    Show(hardLevel, false);
    Show(veryHardLevel, false);
}

void UIManager::StartLvl() {
    // One start report per reset, however often this is called. Hard challenge 2 sends
    // "Challenge_Hard_level_2_start", and a regular level sends its number with the scene index
    // beside it.
    if (levelStarted) return;
    if (challange == 1) {
        const int n = SavedKeys::ChallengeButton.Get();
        PublisherEvent(ChallengeEvent(challengeHard, n, "start"), n);
    } else if (AnalyticsService* publisher = Publisher()) {
        publisher->LevelStarted(currentLevel, "Level", {{"original_level_id", currentLevelID}});
    }
    levelStarted = true;
}

// ---- The level clock -----------------------------------------------------------------------------------

void UIManager::RunClock() {
    // While play is off nothing moves: neither the level time nor a running freeze counts down,
    // and the label keeps its text.
    if (!isPlay) return;
    // Runs on the first frame after the clock starts or restarts. In a freeze the flag is set but
    // the pulse stays paused, and EndFreeze starts it.
    if (!timerTweenActive) {
        timerTweenActive = true;
        if (!isFreeze && timerTween) timerTween->Play();
    }
    // A freeze uses up its own counter and returns before the level time is touched. On the frame
    // it ends the level clock still stands; counting resumes on the next one.
    if (isFreeze) {
        freezeCounter -= Time::deltaTime();
        if (freezeCounter < 0.0f) EndFreeze();
        return;
    }
    if (timer > 0.0f) {
        timer -= Time::deltaTime();
        // The 10-second test comes first, so from there on the looping alert takes over from the
        // flashes at 30 and 20. The flag keeps the loop from being started again every frame.
        if (timer <= 10.0f) {
            if (!redAlertStarted) StartRedAlert();
        } else if (timer <= 35.0f) {
            const float seconds = std::floor(std::fmod(timer, 60.0f));
            if (seconds == 20.0f || seconds == 30.0f) FlashRedAlert();
        }
        // Zero counts as run out too: a clock that lands exactly on 0 would otherwise never count again and
        // never time out.
        if (timer <= 0.0f) TimeOut();
    }
    // Written after TimeOut, which sets the timer to exactly 0, so the last frame shows 00:00.
    Write(timerText, ClockText(timer));
}

void UIManager::EndFreeze() {
    // Refilled now because RunClock only subtracts from it; a second freeze would otherwise begin
    // with a negative counter and end on its first counted frame.
    freezeCounter = FreezeLength();
    if (freeze) Tweens::Fade(*freeze, 0.0f, 0.3f);
    if (freezeBG) Tweens::Fade(*freezeBG, 0.0f, 0.3f);
    isFreeze = false;
    if (timerTween) timerTween->Play();
}

float UIManager::FreezeLength() {
    // Without a booster manager the length is 0, so a freeze would end on the first frame that
    // takes time off it.
    return BoosterManager::Instance ? BoosterManager::Instance->GetFreezeTime() : 0.0f;
}

void UIManager::StartRedAlert() {
    // Set before the image check, so a scene without the alert image does not come back here each
    // frame.
    redAlertStarted = true;
    if (!redAlert) return;
    redAlert->SetAlpha(0.0f);
    // Fades up and down without end; TimeOut is the step here that kills it.
    Tweens::Fade(*redAlert, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void UIManager::FlashRedAlert() {
    if (!redAlert) return;
    // The completion callback captures the image rather than the screen, and the image is also the
    // callback's owner.
    Image* alert = redAlert;
    Tweens::Fade(*alert, 1.0f, 0.5f).OnComplete(alert, [alert] { Tweens::Fade(*alert, 0.0f, 0.5f); });
}

void UIManager::TimeOut() {
    LevelFailedReport("TimeFail_Level");
    if (redAlert) {
        // The looping fade has to be killed before the alpha is set to 0, or its next step would
        // make the alert visible again.
        TweenEngine::Current().Kill(redAlert);
        redAlert->SetColor(Color::White().WithAlpha(0.0f));
    }
    if (timerTween) timerTween->Pause();
    // Cleared so that RunClock starts the pulse again when the clock next runs, for example after
    // a continue.
    timerTweenActive = false;
    // The last subtraction usually overshoots, say from 0.01 to -0.006, so the time is brought
    // back to exactly 0.
    timer = 0.0f;
    ShowFailHeading(kFailTime);
    Show(failPanel, true);
    Sound::Play(SoundCue::Fail);
    Show(timerLast, true);
    // The price shown rises by 1000 with the counter: 900 at 0, 1900 at 1, 2900 at 2.
    Write(continueText, std::to_string(counter * 1000 + 900));
    StartCoroutine(SetSpecialPack());
}

// ---- Labels --------------------------------------------------------------------------------------------

void UIManager::UpdateMoney(float amount) {
    const std::string text = MoneyText(amount);
    Write(inGameMoneyTxt, text);
    Write(inShopMoneyTxt, text);
    Write(inChallengeMoneyTxt, text);
}

void UIManager::UpdateGainText(float amount) {
    // The doubled label shows what the x2 offer would pay: a gain of 25 reads "25" and "50".
    Write(gainTxt, MoneyText(amount));
    Write(x2ValueText, MoneyText(2.0f * amount));
}

void UIManager::DisplayTime(float timeToDisplay) {
    Write(challengeTimerText, ClockText(timeToDisplay));
}

void UIManager::SelectTab(int value, bool& isHard, Text* normalText, Text* hardText) {
    // isHard is the caller's own flag, changed through the reference. Choosing the hard tab again
    // does nothing, choosing the normal one always repaints, and other values are ignored. The
    // selected label turns black and the other white.
    if (value == 1 && !isHard) {
        isHard = true;
        if (normalText) normalText->SetColor(Color::White());
        if (hardText) hardText->SetColor(Color::Black());
    } else if (value == 0) {
        isHard = false;
        if (hardText) hardText->SetColor(Color::White());
        if (normalText) normalText->SetColor(Color::Black());
    }
}

void UIManager::ChangeTextColor(int value) {
    SelectTab(value, isHard, normalText, hardText);
}

// ---- End-of-level panels -------------------------------------------------------------------------------

Routine UIManager::TogglePanel(bool tg, int failID) {
    // Hosted on the caller's component: the screen may go first, so every resume checks it is still here.
    Ref<UIManager> self(this);
    // Cleared before the first wait, so the level counts as over at once although the panel comes
    // 1.1 s later. Confetti appears after 0.75 s, and only on a win.
    gameOn = false;
    co_await WaitForSeconds(0.75f);
    if (!self) co_return;
    if (tg) ShowConfetti();
    co_await WaitForSeconds(0.35f);
    if (!self) co_return;
    // Must come before the panels are shown: the win panel starts its own endless shine tween,
    // which a later KillAll would stop.
    TweenEngine::Current().KillAll();
    if (tg)
        ShowWinPanel();
    else
        ShowLossPanel(failID);
}

void UIManager::ShowConfetti() {
    GameObject* confetti = GameManager::instance ? GameManager::instance->confettiFX : nullptr;
    if (!confetti) return;
    confetti->SetActive(true);
    // Parented first and placed afterwards, so the offset is measured from the camera and the
    // effect appears in front of it wherever it stands. Without a main camera the offset is
    // relative to the present parent.
    if (Camera* camera = Camera::main()) confetti->transform().SetParent(&camera->transform(), false);
    confetti->transform().SetLocalPosition({0.0f, 4.0f, 5.2f});
}

void UIManager::ShowWinPanel() {
    if (winTxtImg) {
        if (const std::string* text =
                ListEntry(winTexts, Random::Range(0, static_cast<int>(winTexts.size())), "winTexts")) {
            winTxtImg->SetSprite(*text);
            // Resized after the sprite is set, because the native size is that of the picture now
            // shown.
            winTxtImg->SetNativeSize();
        }
    }
    if (emojiImg) ShowSprite(emojiImg, emojis, Random::Range(0, static_cast<int>(emojis.size())), "emojis");
    Show(winPanel, true);
    // One full turn every 6 s. The linear easing keeps the speed even, so no slowing shows where
    // one turn ends and the next begins.
    if (shineImg)
        Tweens::RotateBy(shineImg->transform(), {0.0f, 0.0f, 1.0f}, 360.0f, 6.0f, Space::Self)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
    PlayHaptic(HapticPreset::Success);
    Sound::Play(SoundCue::Win);
}

void UIManager::ShowFailHeading(int failID) {
    const std::string* text = ListEntry(failTextSprites, failID, "failTextSprites");
    // If the heading already shows this text, the fail picture is left alone as well, so the two
    // change together or not at all.
    if (text && failTxt && failTxt->sprite() != *text) {
        failTxt->SetSprite(*text);
        failTxt->SetNativeSize();
        if (const std::string* image = ListEntry(failImgSprites, failID, "failImgSprites");
            image && failImg) {
            failImg->SetSprite(*image);
            failImg->SetNativeSize();
        }
    }
}

void UIManager::ShowLossPanel(int failID) {
    // The heading is set before the panel is shown, so the panel never appears with the previous
    // reason. A timeout takes its own path through TimeOut and is reported under another id.
    ShowFailHeading(failID);
    Show(failPanel, true);
    StartCoroutine(SetSpecialPack());
    PlayHaptic(HapticPreset::Failure);
    Sound::Play(SoundCue::Fail);
    LevelFailedReport("Level");
}

void UIManager::ShowFailPanel() {
    ShowRetryChoice(failTime);
}

void UIManager::ShowFailMovePanel() {
    ShowRetryChoice(failMove);
}

void UIManager::ShowRetryChoice(GameObject* offerToHide) {
    // The continue offer gives way to the retry panel of the saved difficulty. A mode outside the
    // three hides the offer and shows no panel.
    Show(offerToHide, false);
    switch (SavedKeys::LevelMode.Get()) {
        case kModeNormal:
            Show(failNormal, true);
            break;
        case kModeHard:
            Show(failHard, true);
            break;
        case kModeVeryHard:
            Show(failVeryHard, true);
            break;
        default:
            break;
    }
}

void UIManager::ShowBannerOffer(bool tg) {
    Show(bannerOfferPanel, tg);
}

void UIManager::LevelUps() {
    if (GameManager::instance) GameManager::instance->CheckEndGame();
}

// ---- Leaving the level ---------------------------------------------------------------------------------

bool UIManager::LeaveOnce(const char* how) {
    // The first caller sets the flag and is let through. Later ones get false and must return
    // before touching saved progress; `how` only names them in the log.
    if (!leftLevel_) {
        leftLevel_ = true;
        return true;
    }
    // Two presses in one frame, or the plain and the doubled continue both: the level is left once.
    Log::Warning(fmt::format("UIManager: {} ignored, the level is already being left", how));
    return false;
}

void UIManager::NextLevel() {
    if (!LeaveOnce("NextLevel")) return;
    // A challenge leaves LevelIndex and LEVEL alone. With index 7 saved, finishing a challenge
    // loads scene 7, the regular level still waiting to be played.
    if (challange == 1) {
        ControlHardSlider();
        // Without this the regular level loaded below would start as a challenge.
        SavedKeys::Challenge.Set(0);
        const int n = SavedKeys::ChallengeButton.Get();
        ChallengeManager::RecordResult(n, challengeHard, ChallengeManager::kCompleted);
        PublisherEvent(ChallengeEvent(challengeHard, n, "completed"), n);
        // The reward the win panel showed, as a regular level's gain is credited on leaving its panel.
        if (GameManager::instance) GameManager::instance->SetGain(1);
        SceneManager::LoadScene(SavedKeys::LevelIndex.Get());
        CallInterstitial(InterstitialSource::LevelComplete);
        return;
    }
    const int idx = SavedKeys::LevelIndex.Get() + 1;
    // Reported before currentLevel is raised, so the event carries the level just played. It gets
    // the plain next index, while the saved one may be replaced by SavableLevelIndex.
    LevelCompletedReport(idx);
    SavedKeys::LevelIndex.Set(SavableLevelIndex(idx));
    currentLevel += 1;
    SavedKeys::LEVEL.Set(currentLevel);
    // Must precede SetGain: the map counts up from the balance as it was before this level's
    // reward.
    CountGainOnMap();
    if (GameManager::instance) GameManager::instance->SetGain(1);
    CallInterstitial(InterstitialSource::LevelComplete);
    SceneManager::LoadScene("LevelMap");
}

void UIManager::NextLevel2() {
    if (!LeaveOnce("NextLevel2")) return;
    // The doubled way out: the same progress steps as NextLevel for a regular level, but with a
    // gain factor of 2 and no interstitial.
    if (OrvelEvent::Instance) OrvelEvent::Instance->Event("X2Value_Watched");
    const int idx = SavedKeys::LevelIndex.Get() + 1;
    SavedKeys::LevelIndex.Set(SavableLevelIndex(idx));
    LevelCompletedReport(idx);
    currentLevel += 1;
    SavedKeys::LEVEL.Set(currentLevel);
    CountGainOnMap();
    if (GameManager::instance) GameManager::instance->SetGain(2);
    SceneManager::LoadScene("LevelMap");
}

void UIManager::CountGainOnMap() {
    if (GameManager::instance) LevelMap::countCoinsFrom = GameManager::instance->money;
}

void UIManager::LevelCompletedReport(int newLevelIndex) {
    // Level_Time is the clock time used: a start of 120 s with 45 s left reports 75. Frozen
    // seconds are not in it, since the timer stands still then.
    if (AnalyticsService* publisher = Publisher())
        publisher->LevelCompleted(currentLevel, std::to_string(newLevelIndex),
                                  {{"Level_Time", static_cast<double>(tempTimer - timer)}});
}

int UIManager::SavableLevelIndex(int levelIndex) const {
    // Keeps the saved index loadable: past the last level scene the player goes to returnLevel.
    // Without an engine there is no scene list to ask, and the index is kept unchecked.
    if (!Engine::current || Engine::current->scenes().Has(levelIndex)) return levelIndex;
    Log::Info(
        fmt::format("No level scene has build index {}; the next level is {}", levelIndex, returnLevel));
    return returnLevel;
}

void UIManager::_CallCompleteEvent() {
    int idx = SavedKeys::LevelIndex.Get();
    // Only a regular level moves progress on. In a challenge the number and index stay, but the
    // index still passes through the checks below and is saved again.
    if (challange != 1) {
        if (GameManager::instance) {
            GameManager::instance->currentLvl += 1;
            SavedKeys::LEVEL.Set(GameManager::instance->currentLvl);
        }
        idx += 1;
    }
    // Index 103 goes to returnLevel even if a scene with that index exists; SavableLevelIndex
    // handles only missing scenes.
    if (idx == 103) idx = returnLevel;
    SavedKeys::LevelIndex.Set(SavableLevelIndex(idx));
    if (AnalyticsService* publisher = Publisher())
        publisher->LevelCompleted(currentLevel, "Level", {{"original_level_id", currentLevelID}});
}

void UIManager::TryAgainHeart() {
    // Without a heart keeper a retry does nothing; with no heart left the fail panel stays under its panel.
    HeartSystem* hearts = HeartSystem::instance;
    if (!hearts) return;
    if (hearts->healthCount <= 0) {
        hearts->TogglePanel();
        return;
    }
    // The heart is spent only here, after the check, and before the reload replaces this screen.
    hearts->SetHeartCount();
    ReloadActiveScene();
}

void UIManager::GiveUp() {
    // Unlike a retry, giving up goes ahead without a heart keeper or with no hearts left: the map
    // is loaded in any case.
    if (HeartSystem::instance) HeartSystem::instance->SetHeartCount();
    SceneManager::LoadScene("LevelMap");
}

void UIManager::ResetLevel() {
    if (LevelManager::Instance) LevelManager::Instance->DeletePref();
    // Move counts are saved per level index, so only this level's count goes back to 0. Both saved
    // states must be cleared before the reload, which starts the level from them. No heart is
    // spent here.
    SavedKeys::MoveCount(SavedKeys::LevelIndex.Get(2)).Set(0);
    CallInterstitial(InterstitialSource::Restart);
    ReloadActiveScene();
}

void UIManager::ReloadActiveScene() {
    // Start cleared the saved flags, so they are put back first; otherwise a retried challenge
    // would come up as a regular level.
    if (challange == 1) {
        SavedKeys::Challenge.Set(1);
        SavedKeys::ChallengeHard.Set(challengeHard ? 1 : 0);
    }
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void UIManager::ExitChallenge() {
    // The control is hidden outside challenges; a call there must not mark the last challenge failed.
    if (challange != 1) return;
    const int n = SavedKeys::ChallengeButton.Get();
    // Leaving counts as a failed result for this challenge and variant, but the event is named
    // "skip".
    ChallengeManager::RecordResult(n, challengeHard, ChallengeManager::kFailed);
    PublisherEvent(ChallengeEvent(challengeHard, n, "skip"), n);
    SavedKeys::ChallengeHard.Set(0);
    SavedKeys::Challenge.Set(0);
    // LevelIndex was not changed by the challenge, so this opens the regular level the player had
    // reached.
    SceneManager::LoadScene(SavedKeys::LevelIndex.Get());
}

void UIManager::LevelFailedReport(const char* levelId) {
    // The id tells the two kinds of failure apart: "TimeFail_Level" from TimeOut and "Level" from
    // the loss panel.
    if (AnalyticsService* publisher = Publisher())
        publisher->LevelFailed(currentLevel, levelId, {{"original_level_id", currentLevelID}});
}

void UIManager::CallInterstitial(InterstitialSource source) {
    if (AdManager* ads = AdManager::instance) ads->CallInterstital(source);
}

void UIManager::PublisherEvent(const std::string& name, int level) {
    if (AnalyticsService* publisher = Publisher()) publisher->Event(name, level);
}

// ---- Settings ------------------------------------------------------------------------------------------

void UIManager::Settings() {
    Log::Info("Settings");
    if (AnalyticsService* publisher = Publisher()) publisher->ShowPrivacyView();
}

void UIManager::ToggleAudio() {
    // Any saved value other than 1 counts as off and becomes 1. The new value must be saved before
    // returning, because SettingsManager::ToggleAudio reads it back to slide its own switch.
    const int next = SavedKeys::Sound.Get() == 1 ? 0 : 1;
    SlideSwitch(soundToggle, static_cast<float>(next));
    SavedKeys::Sound.Set(next);
}

void UIManager::ToggleVibration() {
    const int next = SavedKeys::Vibration.Get() == 1 ? 0 : 1;
    SlideSwitch(vibrationToggle, static_cast<float>(next));
    SavedKeys::Vibration.Set(next);
    // Applied at once, so the change is felt in this level and not only after the next Start reads
    // the saved value.
    SetHapticsOn(next == 1);
}
