// mani.cpp -- 100000 coins through the game manager, which saves them and refreshes the labels.
#include "devtools/mani.h"

#include "level/GameManager.h"

void mani::Mani() {
    if (GameManager::instance) GameManager::instance->SetMoney(kCoins);
}
