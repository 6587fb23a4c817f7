/*
 * Keeps scene builders by name, with a second map from build index to name, and turns a load
 * request into a pending name. The static calls forward to the current engine's manager; with no
 * engine, loads do nothing and queries return defaults.
 */
#include "platform/engine/SceneManager.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    // A negative index gets no entry here, so it does not add to BuildCount.
    if (buildIndex >= 0) byIndex_[buildIndex] = name;
    byName_[name] = Entry{name, buildIndex, std::move(builder)};
}

std::optional<std::string> SceneManager::NameOf(int buildIndex) const {
    auto it = byIndex_.find(buildIndex);
    if (it == byIndex_.end()) return std::nullopt;
    return it->second;
}

const SceneManager::Entry* SceneManager::Lookup(int buildIndex) const {
    auto it = byIndex_.find(buildIndex);
    // Goes through the name, so registering that name again also changes what the index leads to.
    return it == byIndex_.end() ? nullptr : Lookup(it->second);
}

const SceneManager::Entry* SceneManager::Lookup(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

void SceneManager::RequestLoad(int buildIndex) {
    if (!Lookup(buildIndex)) {
        Log::Error(fmt::format("Scene with build index {} is not registered", buildIndex));
        return;
    }
    // Both overloads store a name, so the last valid request wins and an unknown scene leaves an
    // earlier request in place.
    pending_ = byIndex_.at(buildIndex);
}

void SceneManager::RequestLoad(const std::string& name) {
    if (!Lookup(name)) {
        Log::Error(fmt::format("Scene '{}' is not registered", name));
        return;
    }
    pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (Engine::current) Engine::current->scenes().RequestLoad(buildIndex);
}

bool SceneManager::IsLoadPending() {
    return Engine::current && Engine::current->scenes().LoadPending();
}

void SceneManager::LoadScene(const std::string& name) {
    if (Engine::current) Engine::current->scenes().RequestLoad(name);
}

ActiveScene SceneManager::GetActiveScene() {
    return Engine::current ? Engine::current->scenes().active() : ActiveScene{};
}

int SceneManager::sceneCountInBuildSettings() {
    return Engine::current ? Engine::current->scenes().BuildCount() : 0;
}
