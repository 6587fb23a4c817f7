// UIManager.h -- the hub of the level scene: the level screen's labels and clock, the win and fail panels
// with their continue offers, the x2 reward, the clock freeze, and every way out of a level (won, failed,
// retried, given up, skipped). One per level scene, published in `instance`.
//
// The class is spread over files by responsibility: UIManager.cpp (start-up, the clock, the panels, leaving
// the level), ContinueOffers.cpp (continues, special packs, x2 reward, freeze), SidePanels.cpp (the smaller
// panels beside play: the hard-challenge progress, the challenge entry's badge, the booster tutorial panel
// and hand), NoAdsPopup.cpp (the one-time no-ads pop-up and the no-ads purchase) and UIManagerReferences.cpp
// (the declared scene references).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Published.h"

class BoosterUI;
class Button;
class GameObject;
class Image;
class LevelManager;
class RectTransform;
class Slider;
class Text;
class Tween;
enum class InterstitialSource;

class UIManager : public Component {
public:
    static inline Published<UIManager> instance;

    // "{0:00}:{1:00}" of `t` seconds, minutes and seconds floored; a negative time reads "00:00".
    static std::string ClockText(float t);
    // The start-up form: the seconds part is the unfloored remainder rounded to a whole number.
    static std::string ClockTextRounded(float t);
    // A float in the general format of a single-precision number (1000, 1234.5).
    static std::string MoneyText(float amount);
    // How far the clock's pulse swings with `timeLeft` seconds on the clock, 0..1 of its full 1.1 scale:
    // none while time is plentiful, all of it from kPulseFromSeconds on, eased in over the half second
    // before.
    static float PulseDepth(float timeLeft);
    // The pulse keeps to the last seconds, where the red alert draws every frame anyway: before them the
    // label changes once a second and the level screen presents once a second (docs/rendering.md).
    static constexpr float kPulseFromSeconds = 10.0f;
    static constexpr float kPulseEaseInSeconds = 0.5f;

    // ---- Level screen (UIManager.cpp) ----
    void UpdateMoney(float amount);
    void UpdateGainText(float amount);
    // The end-of-level panel sequence: won (`tg`) or failed with `failID`; run on the caller's component.
    Routine TogglePanel(bool tg, int failID);
    void DisplayTime(float timeToDisplay);
    void ChangeTextColor(int value);
    // The tab rule behind ChangeTextColor: 1 selects the normal list (only when it is not selected), 0 the
    // hard list; the selected tab's label turns white and the other black.
    static void SelectTab(int value, bool& isHard, Text* normalText, Text* hardText);
    void NextLevel();
    void NextLevel2();
    void TryAgainHeart();
    void GiveUp();
    void ResetLevel();
    void ShowFailPanel();
    void ShowFailMovePanel();
    // The fail panel's heading and picture for `failID` (kFailTime, kFailMoves): each way of failing shows
    // its own, whichever showed last.
    void ShowFailHeading(int failID);
    static constexpr int kFailTime = 0, kFailMoves = 1;
    // Leaves a challenge early (its exit control): the challenge counts as failed, its flags are cleared and
    // the regular level it was opened from loads again.
    void ExitChallenge();
    void LevelUps();
    // Shows or hides the banner offer panel.
    void ShowBannerOffer(bool tg);
    void _CallCompleteEvent();
    void Settings();
    void ToggleAudio();
    void ToggleVibration();
    void ResetUI();
    void SetUI();
    void StartLvl();
    Routine Init();

    // ---- The no-ads pop-up and purchase (NoAdsPopup.cpp) ----
    // Start-up: the remote first level of the no-ads pop-up, the pop-up itself when it is due, and a debug
    // line when ads cannot be removed here (switched off remotely, or already removed).
    void PurchaseControl();
    // Shows the no-ads pop-up once per install: from the remote level on, while ads are still shown and the
    // advertising manager does not offer ad removal after interstitials instead.
    void CheckNoAdsPopup();
    // The no-ads panel's buy control: the product of the offer sequence's current step; a counter past the
    // end of NoAdsHookle buys nothing and says so.
    void PurchaseOnClick();

    // ---- Continue offers, special packs, x2 reward, freeze (ContinueOffers.cpp) ----
    void KeepPlaying();
    void KeepPlayingMove();
    void TimeButton();
    void MoveCountButton();
    void NoThanksMoveCount();
    // What a continue gives, bought or watched: 20 s on the clock or 20 moves, the fail panel closed and the
    // level running again.
    void ContinueWithTime();
    void ContinueWithMoves();
    Routine SetSpecialPack();
    Routine SetSpecialPack2();
    void RewardX2();
    void TimeFreeze();

    // ---- Side panels (SidePanels.cpp) ----
    // The hard-challenge progress from the saved "HardLock" (0 to 3): the bar filled h/3, the text "h/3",
    // and the panel hidden for good at 3. A saved value outside 0..3 logs one line and reads as the nearest.
    void InitHardSlider();
    // After a completed challenge: "HardLock" rises by one when the challenge completed is the next of the
    // first three in order (1 from 0, 2 from 1, 3 from 2), whatever its difficulty.
    void ControlHardSlider();
    // The rule behind ControlHardSlider: the new progress for progress `h` and completed challenge `n`.
    static int NextHardLock(int h, int n);
    // Hides the challenge entry's attention badge.
    void CloseChallenge();
    // Shows the booster tutorial panel with `sprite`, its button running `closeTutorial` (`v`), or hides it.
    void ToggleBoosterTutoPanel(bool v, std::function<void()> closeTutorial, const std::string& sprite);
    // Shows the tutorial hand on booster button `id` (`v`), or hides it.
    void ToggleBoosterHand(bool v, int id);

    // ---- Value fields ----
    // The level scene play goes on from past the last level, or from a saved index that names no level.
    static constexpr int kReturnLevel = 10;
    int returnLevel = kReturnLevel;
    bool LevelUp = false;
    int currentLevel = 1;
    int currentLevelID = 3;
    bool levelStarted = false;
    bool isHard = true;
    bool challengeHard = false;
    int popUpRemoteLvl = 0;
    bool adsEnable = false;
    int challange = 0;
    int challangeHardpref = 0;
    bool specialEditorIsActive = false;
    bool gameOn = false;
    bool closeNoAdsShopItems = false;
    float timer = 50000.0f;
    bool isFreeze = false;
    float freezeCounter = 0.0f;
    bool isPlay = false;
    int counter = 0;
    int counter2 = 0;
    bool timerTweenActive = false;
    Ref<Tween> timerTween;
    bool redAlertStarted = false;
    float tempTimer = 0.0f;
    int x2ValueLevel = 14;

    // ---- Scene references ----
    // Top bar.
    Text* inGameMoneyTxt = nullptr;
    Text* inShopMoneyTxt = nullptr;
    Text* inChallengeMoneyTxt = nullptr;
    Text* levelCountText = nullptr;
    Text* timerText = nullptr;
    Image* upPanelImage = nullptr;
    Image* settingImage = nullptr;
    Image* timePanelImage = nullptr;
    Image* backGroundImage = nullptr;
    Image* backGroundImage2 = nullptr;
    std::vector<std::string> upPanels, settings, timePanels, backGrounds;  // one sprite per level mode
    Button* coinPanelButton = nullptr;
    Button* settingsBtn = nullptr;
    GameObject* Level = nullptr;  // the level-skip control
    GameObject* specialEditor = nullptr;
    // Clock effects.
    Image* freeze = nullptr;
    Image* freezeBG = nullptr;
    Image* redAlert = nullptr;
    // Level banners.
    GameObject* hardLevel = nullptr;
    GameObject* veryHardLevel = nullptr;
    // Win panel.
    GameObject* winPanel = nullptr;
    Image* winTxtImg = nullptr;
    Image* emojiImg = nullptr;
    std::vector<std::string> winTexts, emojis;
    GameObject* shineImg = nullptr;
    Text* gainTxt = nullptr;
    GameObject* nextBtn = nullptr;
    GameObject* nextBtn2 = nullptr;
    GameObject* x2Value = nullptr;
    Text* x2ValueText = nullptr;
    // Fail panel.
    GameObject* failPanel = nullptr;
    Image* failTxt = nullptr;
    Image* failImg = nullptr;
    std::vector<std::string> failTextSprites, failImgSprites;  // one sprite per fail id
    GameObject* failTime = nullptr;
    GameObject* failMove = nullptr;
    GameObject* timerLast = nullptr;
    GameObject* moveLast = nullptr;
    GameObject* failNormal = nullptr;
    GameObject* failHard = nullptr;
    GameObject* failVeryHard = nullptr;
    Button* continueBtn = nullptr;
    Text* continueText = nullptr;
    Text* moveCountText = nullptr;
    Button* rtBtn = nullptr;
    Button* rtBtnHard = nullptr;
    Button* rtBtnVeryHard = nullptr;
    Button* rtBtn2 = nullptr;
    Button* rtBtnHard2 = nullptr;
    Button* rtBtnVeryHard2 = nullptr;
    GameObject* special = nullptr;
    GameObject* special2 = nullptr;
    Image* sliderSpecial = nullptr;
    Image* sliderSpecial2 = nullptr;
    Button* specialGoldBtn = nullptr;
    Button* specialGoldBtn2 = nullptr;
    // Challenge.
    Text* challengeTimerText = nullptr;
    GameObject* exit = nullptr;
    Text* normalText = nullptr;
    Text* hardText = nullptr;
    GameObject* hardSliderPanel = nullptr;
    Image* hardSlider = nullptr;  // filled horizontally: the share of the first three challenges done
    Text* hardSliderText = nullptr;
    GameObject* imporIcon = nullptr;
    // No-ads.
    GameObject* noAdsPanel = nullptr;
    GameObject* noAdsBtn = nullptr;
    std::vector<std::string> noAdsSprites, noAdsIconSprites;
    Image* noAdsSpritesButton = nullptr;
    std::vector<std::string> NoAdsHookle;  // product identifiers
    std::vector<GameObject*> noAdsShopItems;
    RectTransform* content = nullptr;
    GameObject* bannerOfferPanel = nullptr;
    GameObject* adsNotReady = nullptr;
    // Settings toggles.
    Slider* soundToggle = nullptr;
    Slider* vibrationToggle = nullptr;
    Button* soundBtn = nullptr;
    Button* vibrationBtn = nullptr;
    Button* privacyBtn = nullptr;
    // Boosters: one button per slot of the booster row.
    static constexpr size_t kBoosterSlots = 3;
    std::vector<BoosterUI*> boosters;
    Image* boosterBG = nullptr;
    Button* boosterTutoPanelBtn = nullptr;
    Image* boosterTutoImg = nullptr;
    Image* boosterHandImg = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void VisitReferences(SceneRefVisitor& v) override;

private:
    // True the first time the level is left by a continue; later calls in the same level are ignored.
    bool LeaveOnce(const char* how);
    bool leftLevel_ = false;

    void WireButtons();
    void RunClock();
    void TimeOut();
    void RecolourClock(int levelMode);
    void LevelFailedReport(const char* levelId);
    // Reloads the scene being played by its name (challenge scenes have no build index). A challenge gets
    // its one-shot flags again, so that the rebuilt scene plays as the same challenge.
    void ReloadActiveScene();
    // The top bar's label: "Level N", or "Challenge N" (the number its button shows) in a challenge.
    std::string HeaderText() const;
    Routine SpecialPackCountdown(Image* bar, GameObject* offer);

    // Start-up in groups of its steps, in their order.
    void BuildClockPulse();
    void ApplyRemoteSwitches();
    void ApplyChallengeSettings();
    void OfferOnlyPlainContinueBelowX2Level();
    // The clock's effects.
    void EndFreeze();
    // The freeze booster's length, 0 in a scene without boosters.
    static float FreezeLength();
    void StartRedAlert();
    void FlashRedAlert();
    // The end-of-level panels.
    void ShowConfetti();
    void ShowWinPanel();
    void ShowLossPanel(int failID);
    void ShowRetryChoice(GameObject* offerToHide);
    // Leaving a won level: the completion report with the advanced index and the time used.
    // The map this level continues to counts its coin label up from the balance before the gain.
    void CountGainOnMap();
    void LevelCompletedReport(int newLevelIndex);
    // The "LevelIndex" to save for `levelIndex`: `returnLevel` when no level scene has that build index,
    // so that the player is never sent to a scene that does not exist.
    int SavableLevelIndex(int levelIndex) const;
    // The ad manager's interstitial for `source` (nothing without an ad manager).
    static void CallInterstitial(InterstitialSource source);
    // The publisher's custom event with a level and no parameters (skipped without services).
    static void PublisherEvent(const std::string& name, int level);
    // The rewarded-ad offer of the fail panel: placement by level kind, then the follow-up event.
    void RequestContinueAd(const char* placement, void (LevelManager::*reward)());
};
