// SceneRefsTest.cpp -- declared scene references: wiring by name and by path, optional references, the faults
// a wiring logs (missing, ambiguous, wrong kind) and leaves the field alone for, the scope of a lookup (the
// owner's scene, or under the owner), lists, and the check that finds references left empty or pointing
// elsewhere.
#include "platform/engine/SceneRefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"

namespace {

// A panel with one reference of every kind the declarations take.
class Holder : public Component {
public:
    GameObject* winPanel = nullptr;
    Text* title = nullptr;
    Button* closeBtn = nullptr;  // two objects are called "closeBtn": declared by path
    Transform* list = nullptr;
    Image* badge = nullptr;        // optional
    GameObject* banner = nullptr;  // named apart from its field
    std::vector<Text*> rows;

    void VisitReferences(SceneRefVisitor& v) override {
        v.Ref("winPanel", winPanel);
        v.Ref("title", title);
        v.Ref("closeBtn", closeBtn, {.path = "winPanel/closeBtn"});
        v.Ref("list", list);
        v.Ref("badge", badge, {.optional = true});
        v.Ref("banner", banner, {.path = "topBanner"});
        v.List("rows", rows, SceneRefs::Numbered("row{}", 3));
    }
};

// One of several copies of a template: its label is looked up under itself only.
class Card : public Component {
public:
    Text* label = nullptr;
    void VisitReferences(SceneRefVisitor& v) override { v.Ref("label", label, {.underOwner = true}); }
};

// UI objects carry a RectTransform, as every builder makes them.
GameObject* Ui(const std::string& name, GameObject* parent = nullptr) {
    return RectTransform::Create(name, parent ? &parent->transform() : nullptr)->gameObject();
}

// The holder's scene as a builder makes it; `change` alters it before the wiring.
struct PanelScene {
    Holder* holder = nullptr;
    GameObject* winPanel = nullptr;
    GameObject* otherClose = nullptr;
    std::vector<GameObject*> rows;

    void Build(const std::function<void(PanelScene&)>& change) {
        holder = GameObject::Create("Holder")->AddComponent<Holder>();
        winPanel = Ui("winPanel");
        Ui("title")->AddComponent<Text>();
        Ui("closeBtn", winPanel)->AddComponent<Button>();
        otherClose = Ui("closeBtn");
        otherClose->AddComponent<Button>();
        Ui("list");
        Ui("topBanner");
        for (int i = 0; i < 3; ++i) {
            rows.push_back(Ui("row" + std::to_string(i)));
            rows.back()->AddComponent<Text>();
        }
        if (change) change(*this);
    }
};

std::string Faults(const SceneRefs::Report& report) {
    std::string all;
    for (const std::string& f : report.faults) all += f + "\n";
    return all;
}

class SceneRefsTest : public ::testing::Test {
protected:
    // Builds the panel scene (altered by `change`), wires the holder and returns how many faults it logged.
    int BuildAndWire(std::function<void(PanelScene&)> change = nullptr) {
        engine.scenes().Register(0, "Panel", [this, change] {
            scene.Build(change);
            faults = SceneRefs::Wire(*scene.holder);
        });
        engine.LoadSceneNow(0);
        return faults;
    }
    Engine engine;
    LogCapture log;
    PanelScene scene;
    int faults = -1;
};

TEST_F(SceneRefsTest, WiresEveryKindByNameOrPathAndTheCheckAgrees) {
    EXPECT_EQ(BuildAndWire(), 0);
    const Holder& h = *scene.holder;
    EXPECT_EQ(h.winPanel, scene.winPanel);
    ASSERT_NE(h.title, nullptr);
    EXPECT_EQ(h.title->gameObject()->name, "title");
    ASSERT_NE(h.closeBtn, nullptr);
    EXPECT_EQ(h.closeBtn->gameObject()->transform().parent(), &scene.winPanel->transform())
        << "the declared path tells the two closeBtn objects apart";
    ASSERT_NE(h.list, nullptr);
    EXPECT_EQ(h.list->gameObject()->name, "list");
    EXPECT_EQ(h.badge, nullptr) << "an optional reference the scene lacks stays empty";
    ASSERT_NE(h.banner, nullptr);
    EXPECT_EQ(h.banner->name, "topBanner");
    ASSERT_EQ(h.rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(h.rows[i]->gameObject(), scene.rows[i]);
    EXPECT_TRUE(log.Lines().empty());

    const SceneRefs::Report report = SceneRefs::Check(*scene.holder);
    EXPECT_EQ(report.checked, 9u);
    EXPECT_TRUE(report.faults.empty()) << Faults(report);
}

// A fault leaves the field as it was and logs one line naming the scene, the holder, the field and the path;
// the check then finds the field empty.
TEST(SceneRefsFaultTest, AFaultyReferenceLogsOneLineAndStaysEmpty) {
    struct Case {
        const char* what;
        std::function<void(PanelScene&)> change;
        const char* logged;
        const char* checked;
    };
    const std::vector<Case> cases = {
        {"missing", [](PanelScene&) { GameObject::FindIncludingInactive("title")->name = "heading"; },
         "Panel: Holder.title has no object 'title'", "Panel: Holder.title is empty: no object 'title'"},
        {"ambiguous", [](PanelScene&) { GameObject::Create("list"); },
         "Panel: Holder.list finds 2 objects 'list'", "Panel: Holder.list finds 2 objects 'list'"},
        {"ambiguous path",
         [](PanelScene& s) { s.otherClose->transform().SetParent(&s.winPanel->transform()); },
         "Holder.closeBtn finds 2 objects 'winPanel/closeBtn'", "Holder.closeBtn finds 2"},
        {"wrong kind", [](PanelScene& s) { s.rows[1]->name = "spare", GameObject::Create("row1"); },
         "Panel: Holder.rows[1] needs a component that 'row1' lacks",
         "Holder.rows[1] is empty though 'row1'"},
        {"named after the field, not as declared",
         [](PanelScene&) { GameObject::FindIncludingInactive("topBanner")->name = "banner"; },
         "Holder.banner has no object 'topBanner'", "Holder.banner is empty: no object 'topBanner'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine fresh;  // each case in a run of its own
        LogCapture lines;
        PanelScene s;
        int wired = -1;
        fresh.scenes().Register(0, "Panel", [&] {
            s.Build(c.change);
            wired = SceneRefs::Wire(*s.holder);
        });
        fresh.LoadSceneNow(0);
        EXPECT_EQ(wired, 1);
        ASSERT_EQ(lines.Count("Scene reference"), 1u);
        EXPECT_TRUE(lines.Contains(c.logged)) << lines.Lines().front();
        const SceneRefs::Report report = SceneRefs::Check(*s.holder);
        ASSERT_EQ(report.faults.size(), 1u) << Faults(report);
        EXPECT_NE(report.faults.front().find(c.checked), std::string::npos) << report.faults.front();
    }
}

TEST_F(SceneRefsTest, AMissingOptionalReferenceIsNoFaultAndAPresentOneIsWired) {
    EXPECT_EQ(BuildAndWire([](PanelScene&) { Ui("badge")->AddComponent<Image>(); }), 0);
    ASSERT_NE(scene.holder->badge, nullptr);
    EXPECT_EQ(scene.holder->badge->gameObject()->name, "badge");
    EXPECT_TRUE(SceneRefs::Check(*scene.holder).faults.empty());
}

// What a builder or a later change could get wrong after the wiring, the check sees.
TEST_F(SceneRefsTest, TheCheckFindsReferencesLeftEmptyOrPointingElsewhere) {
    BuildAndWire();
    Holder& h = *scene.holder;
    h.winPanel = nullptr;
    h.closeBtn = scene.otherClose->GetComponent<Button>();
    h.rows.pop_back();
    h.badge = Ui("stray")->AddComponent<Image>();
    const SceneRefs::Report report = SceneRefs::Check(h);
    const std::string all = Faults(report);
    EXPECT_EQ(report.faults.size(), 4u) << all;
    EXPECT_NE(all.find("Holder.winPanel is empty though 'winPanel' exists"), std::string::npos) << all;
    EXPECT_NE(all.find("Holder.closeBtn points at 'closeBtn' instead of 'winPanel/closeBtn'"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("Holder.rows holds 2 entries and declares 3"), std::string::npos) << all;
    EXPECT_NE(all.find("Holder.badge points at 'stray', and no object 'badge' exists"), std::string::npos)
        << all;
}

TEST_F(SceneRefsTest, WiringGivesAListItsDeclaredLength) {
    EXPECT_EQ(BuildAndWire([](PanelScene& s) { s.holder->rows.assign(5, nullptr); }), 0);
    EXPECT_EQ(scene.holder->rows.size(), 3u);
}

// A builder that adds objects for references already wired wires just those fields.
TEST_F(SceneRefsTest, WiringNamedFieldsLeavesTheOthersAlone) {
    engine.scenes().Register(0, "Panel", [this] {
        scene.Build(nullptr);
        scene.holder->rows = {nullptr};
        EXPECT_EQ(SceneRefs::Wire(*scene.holder, {"title", "banner"}), 0);
    });
    engine.LoadSceneNow(0);
    Holder& h = *scene.holder;
    EXPECT_NE(h.title, nullptr);
    EXPECT_NE(h.banner, nullptr);
    EXPECT_EQ(h.winPanel, nullptr);
    EXPECT_EQ(h.rows.size(), 1u) << "a list left out keeps its entries";
    EXPECT_EQ(SceneRefs::Wire(h, {"rows"}), 0);
    ASSERT_EQ(h.rows.size(), 3u);
    EXPECT_EQ(h.rows[2]->gameObject(), scene.rows[2]);
}

// Persistent objects form a scene of their own: a new scene's holder never picks them up, and a persistent
// holder keeps finding its own objects among the new scene's.
TEST_F(SceneRefsTest, ALookupStaysInTheOwnersScene) {
    Holder* kept = nullptr;
    engine.scenes().Register(0, "First", [&] {
        PanelScene first;
        first.Build(nullptr);
        kept = first.holder;
        EXPECT_EQ(SceneRefs::Wire(*kept), 0);
        for (GameObject* root : {kept->gameObject(), first.winPanel, first.otherClose})
            Engine::DontDestroyOnLoad(root);
        for (const char* name : {"title", "list", "topBanner", "row0", "row1", "row2"})
            Engine::DontDestroyOnLoad(GameObject::FindIncludingInactive(name));
    });
    Holder* fresh = nullptr;
    engine.scenes().Register(1, "Second", [&] {
        fresh = GameObject::Create("Holder")->AddComponent<Holder>();
        SceneRefs::Wire(*fresh);
    });
    engine.LoadSceneNow(0);
    engine.LoadSceneNow(1);
    EXPECT_EQ(fresh->winPanel, nullptr) << "the persistent winPanel is not the new scene's";
    EXPECT_TRUE(log.Contains("Second: Holder.winPanel has no object 'winPanel'"));
    EXPECT_TRUE(SceneRefs::Check(*kept).faults.empty()) << Faults(SceneRefs::Check(*kept));
}

TEST_F(SceneRefsTest, ATemplatesReferencesAreFoundUnderItsOwnObject) {
    std::vector<Card*> cards;
    engine.scenes().Register(0, "Cards", [&] {
        for (int i = 0; i < 3; ++i) {
            GameObject* card = GameObject::Create("card" + std::to_string(i));
            Ui("label", card)->AddComponent<Text>()->SetText(std::to_string(i));
            cards.push_back(card->AddComponent<Card>());
            EXPECT_EQ(SceneRefs::Wire(*cards.back()), 0);
        }
        GameObject::Create("loose")->AddComponent<Card>();  // a card without its label
    });
    engine.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cards[i]->label, nullptr);
        EXPECT_EQ(cards[i]->label->text(), std::to_string(i));
    }
    const SceneRefs::Report all = SceneRefs::CheckAll();
    EXPECT_EQ(all.checked, 4u);
    ASSERT_EQ(all.faults.size(), 1u) << Faults(all);
    EXPECT_NE(all.faults.front().find("Cards: loose.label is empty"), std::string::npos);
}

TEST(SceneRefsNumberedTest, FillsTheHoleWithEachIndex) {
    EXPECT_EQ(SceneRefs::Numbered("slot{}/badge", 3),
              (std::vector<std::string>{"slot0/badge", "slot1/badge", "slot2/badge"}));
    EXPECT_TRUE(SceneRefs::Numbered("row{}", 0).empty());
}

}  // namespace
