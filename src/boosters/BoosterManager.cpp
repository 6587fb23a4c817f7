// BoosterManager.cpp -- booster start-up and tutorial, one use (pay, effect, events, cooldown) and the
// cooldown stepped per fixed step. Lists that the scene and the record supply are read with a check: an
// index one of them lacks writes one error line and skips the step.
#include "boosters/BoosterManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "boosters/BoosterUI.h"
#include "data/SavedKeys.h"
#include "economy/InGameShop.h"
#include "economy/OrvelEvent.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "screens/ListEntry.h"
#include "screens/ScreenRefs.h"
#include "screens/UIManager.h"

namespace {

void SetFill(BoosterUI* ui, float fill) {
    if (ui && ui->boosterTimer) ui->boosterTimer->SetFillAmount(fill);
}

}  // namespace

void BoosterManager::Awake() {
    Instance = this;
}

// ---- Start-up ------------------------------------------------------------------------------------------

void BoosterManager::Start() {
    UIManager* screen = UIManager::instance;
    boosterUIs = screen ? screen->boosters : std::vector<BoosterUI*>{};
    tempCoolDown.clear();
    isWorking.clear();
    currentLevel = SavedKeys::LEVEL.Get();
    const int mode = SavedKeys::LevelMode.Get();
    const BoosterIcons* icons = ListEntry(boosterSprite, mode, "the booster icon sets");
    const int count = booster ? static_cast<int>(booster->boosterDatas.size()) : 0;
    if (!booster) Log::Error("BoosterManager: no booster record is set; the level has no boosters");
    for (int i = 0; i < count; ++i) SetUpBooster(i, icons);
    // A button the record has no booster for would offer a use that does not exist.
    for (size_t i = static_cast<size_t>(count); i < boosterUIs.size(); ++i) {
        Log::Error(
            fmt::format("BoosterManager: the booster record has no booster {}; its button is hidden", i));
        if (boosterUIs[i]) boosterUIs[i]->gameObject()->SetActive(false);
    }
    if (screen && screen->boosterBG) {
        if (icons) screen->boosterBG->SetSprite(icons->bgImg);
        screen->boosterBG->gameObject()->SetActive(count > 0);
    }
    if (hasTuto)
        for (int i = 0; i < tutoID; ++i)
            if (BoosterUI* ui = UI(i)) ui->ToggleBooster(false);
}

void BoosterManager::SetUpBooster(int i, const BoosterIcons* icons) {
    const Booster::BoosterData& data = booster->boosterDatas[static_cast<size_t>(i)];
    tempCoolDown.push_back(data.coolDown);
    isWorking.push_back(false);
    BoosterUI* ui = UI(i);
    if (!ui) return;
    ui->FindOwnParts();
    if (ui->boosterPrice) ui->boosterPrice->SetText(UIManager::MoneyText(data.price));
    if (currentLevel < data.startLevel) {
        ui->LockBooster(data.startLevel, icons ? icons->lockIcon : std::string());
    } else {
        if (!hasTuto && !SavedKeys::BoosterTutorial(data.name).Has()) OpenTutorial(i);
        if (ui->boosterBtn) {
            ui->boosterBtn->onClick.RemoveAllListeners();
            ui->boosterBtn->onClick.AddListener(this, [this, i] { MainFunctionForBooster(i); });
        }
        const std::string* icon = icons ? ListEntry(icons->icons, i, "a booster icon set's icons") : nullptr;
        ui->UnlockBooster(icon ? *icon : std::string());
    }
    const IntKey stock = SavedKeys::BoosterStartCount(data.name);
    if (!stock.Has()) stock.Set(data.startCount);
    ui->SetCount(stock.Get());
}

// ---- Tutorial ------------------------------------------------------------------------------------------

void BoosterManager::OpenTutorial(int i) {
    hasTuto = true;
    tutoID = i;
    UIManager* screen = UIManager::instance;
    if (!screen) return;
    const std::string* picture = ListEntry(tutorialSprites, i, "the booster tutorial pictures");
    screen->ToggleBoosterTutoPanel(
        true, BindWeak(screen, [screen] { screen->ToggleBoosterTutoPanel(false, nullptr, std::string()); }),
        picture ? *picture : std::string());
    screen->ToggleBoosterHand(true, i);
}

void BoosterManager::EndTutorial() {
    for (int i = 0; i < tutoID; ++i)
        if (BoosterUI* ui = UI(i)) ui->ToggleBooster(true);
    hasTuto = false;
    if (UIManager* screen = UIManager::instance) {
        screen->ToggleBoosterTutoPanel(false, nullptr, std::string());
        screen->ToggleBoosterHand(false, tutoID);
    }
    if (const Booster::BoosterData* data = Data(tutoID)) SavedKeys::BoosterTutorial(data->name).Set(1);
}

// ---- A click and one use -------------------------------------------------------------------------------

void BoosterManager::MainFunctionForBooster(int index) {
    if (hasTuto) {
        if (index != tutoID) return;
        EndTutorial();
    }
    const BoosterUI* ui = UI(index);
    if (!ui || ui->isLocked) return;
    switch (index) {
        case kFreeze:
            FreezeTime(index);
            break;
        case kMagnet:
            SpawnMagnet(index);
            break;
        case kGhost:
            SpawnGhost(index);
            break;
        default:
            break;
    }
}

void BoosterManager::FreezeTime(int index) {
    if (!BeginUse(index)) return;
    if (UIManager::instance) UIManager::instance->TimeFreeze();
    FinishUse(index);
}

void BoosterManager::SpawnMagnet(int index) {
    if (!BeginUse(index)) return;
    // With no free piece the magnet does nothing, and the use is spent all the same.
    if (LevelManager::Instance) LevelManager::Instance->SpawnMagnet();
    FinishUse(index);
}

void BoosterManager::SpawnGhost(int index) {
    // The ghost has no effect of its own: the taps test GhostRunning() for as long as the cooldown lasts.
    if (!BeginUse(index)) return;
    FinishUse(index);
}

bool BoosterManager::BeginUse(int index) {
    const Booster::BoosterData* data = Data(index);
    BoosterUI* ui = UI(index);
    if (!data || !ui) return false;
    if (IsWorking(index) || (ui->boosterTimer && ui->boosterTimer->fillAmount() > kFillAtRest)) return false;
    const int stock = SavedCount(index);
    lastUsePaid_ = stock <= 0;
    if (stock <= 0) {
        if (!ControlMoney(index)) {
            // Too few coins: the coin shop, and nothing else changes.
            if (InGameShop::Instance) InGameShop::Instance->OpenCoinPanel();
            return false;
        }
        ReduceMoney(index);
    } else {
        SavedKeys::BoosterStartCount(data->name).Set(stock - 1);
        ui->SetCount(stock - 1);
    }
    if (UIManager::instance) UIManager::instance->isPlay = true;
    return true;
}

void BoosterManager::FinishUse(int index) {
    EventBoosterPurchase(index);
    // The record may have gained entries since start-up (a later overwrite); those have no cooldown slot.
    if (static_cast<size_t>(index) >= isWorking.size()) return;
    isWorking[static_cast<size_t>(index)] = true;
    CoolDownControl(index);
}

bool BoosterManager::ControlMoney(int index) const {
    const Booster::BoosterData* data = Data(index);
    return data && GameManager::instance && data->price <= GameManager::instance->money;
}

void BoosterManager::ReduceMoney(int index) {
    const Booster::BoosterData* data = Data(index);
    GameManager* game = GameManager::instance;
    if (!data || !game) return;
    game->SetMoney(-data->price);
    if (UIManager::instance) UIManager::instance->UpdateMoney(game->money);
}

void BoosterManager::EventBoosterPurchase(int index) {
    const Booster::BoosterData* data = Data(index);
    if (!data || SavedCount(index) > 0) return;
    const std::string name = "Booster_" + data->name + "_Purchase";
    if (AnalyticsService* publisher = screen::Publisher()) publisher->Event(name, currentLevel);
    if (OrvelEvent* events = OrvelEvent::Instance) {
        events->EventLevel(name, currentLevel);
        // A currency transaction reports coins that moved: the use that spends the last free one moves none.
        if (lastUsePaid_) events->TransactionEvent(static_cast<int>(data->price), data->name);
    }
}

// ---- Cooldown ------------------------------------------------------------------------------------------

void BoosterManager::CoolDownControl(int index) {
    StartCoroutine(ReduceCooldownTime(index));
}

Routine BoosterManager::ReduceCooldownTime(int index) {
    // Hosted here: the sequence ends with the booster manager, so every resume finds it and its lists.
    const size_t i = static_cast<size_t>(index);
    if (i >= tempCoolDown.size() || i >= isWorking.size()) co_return;
    SetFill(UI(index), 1.0f);
    while (tempCoolDown[i] > 0.0f) {
        tempCoolDown[i] -= Time::fixedDeltaTime();
        const Booster::BoosterData* data = Data(index);
        const float coolDown = data ? data->coolDown : 0.0f;
        SetFill(UI(index), coolDown > 0.0f ? tempCoolDown[i] / coolDown : 0.0f);
        co_await NextFixedStep();
    }
    // A cooldown of 0 never entered the loop: the indicator must not stay full and block every later use.
    SetFill(UI(index), 0.0f);
    isWorking[i] = false;
    if (const Booster::BoosterData* data = Data(index)) tempCoolDown[i] = data->coolDown;
}

// ---- Reads ---------------------------------------------------------------------------------------------

float BoosterManager::GetFreezeTime() const {
    const Booster::BoosterData* freeze = Data(kFreeze);
    return freeze ? freeze->coolDown : 0.0f;
}

void BoosterManager::UpdateBoosterCount() {
    for (int i = 0; i < static_cast<int>(boosterUIs.size()); ++i)
        if (BoosterUI* ui = boosterUIs[static_cast<size_t>(i)]; ui && Data(i)) ui->SetCount(SavedCount(i));
}

bool BoosterManager::IsWorking(int index) const {
    return index >= 0 && static_cast<size_t>(index) < isWorking.size() &&
           isWorking[static_cast<size_t>(index)];
}

const Booster::BoosterData* BoosterManager::Data(int index) const {
    if (!booster) return nullptr;
    return ListEntry(booster->boosterDatas, index, "the booster record");
}

BoosterUI* BoosterManager::UI(int index) const {
    BoosterUI* const* ui = ListEntry(boosterUIs, index, "the booster buttons");
    return ui ? *ui : nullptr;
}

int BoosterManager::SavedCount(int index) const {
    const Booster::BoosterData* data = Data(index);
    return data ? SavedKeys::BoosterStartCount(data->name).Get() : 0;
}
