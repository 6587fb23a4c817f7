// LevelSceneBuilder.cpp -- the objects of a regular level scene, created in the order their starts need:
// the level manager counts the pieces before the move counter computes the move limit.
#include "scenes/LevelSceneBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "boosters/Booster.h"
#include "boosters/BoosterManager.h"
#include "data/RemoteSettings.h"
#include "economy/OrvelEvent.h"
#include "economy/RemoteLoader.h"
#include "economy/ShopSystem.h"
#include "level/CameraMovement.h"
#include "level/GameManager.h"
#include "level/LevelGeometry.h"
#include "level/LevelManager.h"
#include "level/MoveControl.h"
#include "level/ObjectRotate.h"
#include "level/TimeController.h"
#include "level/Tutorial.h"
#include "level/TutorialRotate.h"
#include "level/UITest.h"
#include "level/UProfil.h"
#include "platform/engine/Application.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CompoundCollider.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PieceLook.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneRefs.h"
#include "scenes/CoinShopBuilder.h"
#include "scenes/HeartPanelBuilder.h"
#include "scenes/LevelScreenBuilder.h"
#include "scenes/MagnetBuilder.h"
#include "scenes/PopUpBuilder.h"
#include "scenes/RatePromptBuilder.h"
#include "scenes/SettingsPanelBuilder.h"
#include "scenes/ShopPanelBuilder.h"
#include "scenes/UIFactory.h"
#include "screens/SettingsManager.h"
#include "screens/UIManager.h"

namespace {

// Rotates +Y onto the slide direction: the slot's up axis is the way out.
glm::quat SlotRotation(SlideDirection direction) {
    return glm::rotation(glm::vec3(0, 1, 0), LevelGeometry::Unit(direction));
}

glm::vec4 ColourOf(const LevelColour& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// Distance at which a sphere of `radius` fills the narrower of the camera's two fields of view.
float FramingDistance(float radius, float verticalFovDegrees) {
    const float aspect = static_cast<float>(Screen::kReferenceWidth) / Screen::kReferenceHeight;
    const float halfV = glm::radians(verticalFovDegrees) * 0.5f;
    const float halfH = std::atan(std::tan(halfV) * aspect);
    const float margin = 1.15f;  // room for the top bar and the booster row
    return margin * radius / std::sin(std::min(halfV, halfH));
}

}  // namespace

void LevelSceneBuilder::Build() const {
    BuildCamera();
    BuildManagers(BuildCluster());
}

GameObject* LevelSceneBuilder::BuildCamera() const {
    const glm::vec3 extent =
        glm::vec3(LevelGeometry::MaxCell(level_) - LevelGeometry::MinCell(level_)) + glm::vec3(1.0f);
    const float radius = 0.5f * glm::length(extent);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // On the +z side looking along -z at the cluster, which sits at the origin.
    cameraObject->transform().SetPosition({0.0f, 0.0f, FramingDistance(radius, kFieldOfView)});
    cameraObject->transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->backgroundColor = {0.93f, 0.95f, 0.98f, 1.0f};
    cameraObject->AddComponent<CameraMovement>();
    return cameraObject;
}

GameObject* LevelSceneBuilder::BuildCluster() const {
    GameObject* holder = GameObject::Create("levelHolder");
    GameObject::Create("pivot", &holder->transform());
    GameObject* levelRoot = GameObject::Create("levelObjectParent", &holder->transform());
    const glm::vec3 centre = LevelGeometry::ClusterCentre(level_);
    for (size_t i = 0; i < level_.pieces.size(); ++i)
        AddPiece(levelRoot->transform(), level_.pieces[i], i, centre);
    SceneRefs::Wire(*holder->AddComponent<ObjectRotate>());
    return levelRoot;
}

UProfil* LevelSceneBuilder::AddPiece(Transform& levelRoot, const LevelPiece& piece, size_t index,
                                     const glm::vec3& clusterCentre) {
    const glm::vec3 pivot = LevelGeometry::Pivot(piece);
    const glm::quat rotation = SlotRotation(piece.direction);
    const glm::quat toLocal = glm::inverse(rotation);
    auto local = [&](const glm::vec3& levelPoint) { return toLocal * (levelPoint - pivot); };

    GameObject* slot = GameObject::Create(fmt::format("slot{}", index), &levelRoot);
    slot->transform().SetLocalPosition(pivot - clusterCentre);
    slot->transform().SetLocalRotation(rotation);
    GameObject* object = GameObject::Create("piece", &slot->transform());
    object->layer = UProfil::kPieceLayer;

    // Ray origins first: the piece takes every direct child as one.
    for (size_t cell : LevelGeometry::LeadingCells(piece)) {
        GameObject* origin = GameObject::Create(fmt::format("ray{}", cell), &object->transform());
        origin->transform().SetLocalPosition(
            local(LevelGeometry::LeadingFaceCentre(piece.cells[cell], piece.direction)));
    }

    PieceLook* look = object->AddComponent<PieceLook>();
    look->colour = ColourOf(piece.colour);
    std::vector<Collider::Box> boxes;
    for (const GridCell& cell : piece.cells) {
        const glm::vec3 at = local(glm::vec3(cell));
        look->cells.push_back(at);
        BoxCollider* box = object->AddComponent<BoxCollider>();
        box->SetCenter(at);
        box->SetSize(glm::vec3(kColliderFill));
        boxes.push_back({at, glm::vec3(kColliderFill)});
    }
    CompoundCollider* trigger = object->AddComponent<CompoundCollider>();
    trigger->SetBoxes(std::move(boxes));
    trigger->SetTrigger(true);

    Rigidbody* body = object->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);

    UProfil* profil = object->AddComponent<UProfil>();
    profil->colliders = object->GetComponents<Collider>();
    profil->nonTriggercollider = object->GetComponent<BoxCollider>();
    profil->tutorialProfil = piece.tutorial;
    return profil;
}

void LevelSceneBuilder::BuildManagers(GameObject* levelRoot) const {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("OrvelEvent")->AddComponent<OrvelEvent>()->androidRate = RatePromptBuilder::Build;

    GameManager* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("confettiFX")->SetActive(false);
    SceneRefs::Wire(*game);

    LevelManager* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    SceneRefs::Wire(*levels);
    levels->magnetHookle = MagnetBuilder::Build;

    TimeController* clock = GameObject::Create("TimeController")->AddComponent<TimeController>();
    clock->timeData = times_;
    GameObject::Create("UITest")->AddComponent<UITest>();

    const LevelScreen screen = LevelScreenBuilder(level_, levelNumber_).Build();
    BuildBoosterManager();
    // A run that started at the boot scene has the shared settings panel; a scene loaded on its own builds
    // one. Every level scene has its heart keeper's panel.
    if (!SettingsManager::Instance) SettingsPanelBuilder().Build();
    HeartPanelBuilder().Build();
    BuildShops(*screen.ui);
    if (popUps_) PopUpBuilder(*popUps_).Build(*screen.ui);
    SceneRefs::Wire(*GameObject::Create("MoveControl")->AddComponent<MoveControl>());

    Tutorial* tutorial = GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    SceneRefs::Wire(*tutorial);
    if (screen.rotateHint) screen.rotateHint->AddComponent<TutorialRotate>();
    PointHandAtTutorialPiece(levelRoot, tutorial->handDragAndDrop);
}

// The level sells: its shop panel, the coin shop with the purchases, and the banner offer's controls.
void LevelSceneBuilder::BuildShops(UIManager& ui) const {
    ShopSystem* shop = ShopPanelBuilder().Build();
    CoinShopBuilder(shop, &ui.inShopMoneyTxt, boosters_).Build();
    GameObject* banner = ui.bannerOfferPanel;
    if (!banner) return;
    Transform& card = *banner->transform().Find("card");
    const Color ink(0.17f, 0.18f, 0.27f);
    UIFactory::Label("title", card, "Banner bundle", 64, Anchor::kTop, {0, -110}, {700, 90}, ink);
    UIFactory::Label("pitch", card, "A bundle for banner lovers", 44, Anchor::kCentre, {0, 40}, {760, 120},
                     ink);
    UIFactory::ButtonAt("buyBtn", card, "button_buy", "Buy", Anchor::kBottom, {0, 130}, {520, 140})
        ->onClick.AddListener(shop, [shop] { shop->IAP_BannerOffer(); });
    UIManager* screen = &ui;
    constexpr float kCloseSide = 130;  // a finger's target
    UIFactory::ButtonAt("closeBtn", card, "button_close", "", Anchor::kTopRight, {-80, -80},
                        {kCloseSide, kCloseSide})
        ->onClick.AddListener(screen, [screen] { screen->ShowBannerOffer(false); });
}

// The booster manager after the level screen, whose booster buttons it takes at start.
void LevelSceneBuilder::BuildBoosterManager() const {
    std::shared_ptr<Booster> record = boosters_ ? boosters_ : std::make_shared<Booster>();
    // The remote record is laid over the shared one when this object is created, before any start reads it.
    GameObject::Create("RemoteLoader")
        ->AddComponent<RemoteLoader>()
        ->Overwrite(*record, RemoteSettings::Booster_Settings_New);
    BoosterManager* boosters = GameObject::Create("BoosterManager")->AddComponent<BoosterManager>();
    boosters->booster = record;
    const std::vector<std::string> icons = {"booster_freeze", "booster_magnet", "booster_ghost"};
    boosters->boosterSprite = {{icons, "booster_row", "booster_lock"},
                               {icons, "booster_row_hard", "booster_lock"},
                               {icons, "booster_row_very_hard", "booster_lock"}};
    boosters->tutorialSprites = {"booster_tutorial_freeze", "booster_tutorial_magnet",
                                 "booster_tutorial_ghost"};
}

// Anchors the hand where the camera sees the tutorial piece's first cell, as a fraction of the screen so it
// stays on the piece whatever the window's size.
void LevelSceneBuilder::PointHandAtTutorialPiece(GameObject* levelRoot, GameObject* hand) const {
    const int index = level_.TutorialPiece();
    GameObject* cameraObject = GameObject::Find("Main Camera");
    const Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    RectTransform* rect = hand ? hand->GetComponent<RectTransform>() : nullptr;
    const auto& slots = levelRoot->transform().children();
    if (index < 0 || !camera || !rect || static_cast<size_t>(index) >= slots.size()) return;
    const Transform* piece = slots[index]->children().empty() ? nullptr : slots[index]->children().front();
    const PieceLook* look = piece ? piece->gameObject()->GetComponent<PieceLook>() : nullptr;
    if (!look || look->cells.empty()) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(piece->TransformPoint(look->cells.front()));
    const glm::vec2 anchor{screen.x / Screen::width(), screen.y / Screen::height()};
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(kHandOffset);
}
