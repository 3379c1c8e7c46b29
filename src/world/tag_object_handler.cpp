/*
 * Keeps, for each tag, a list of weak object handles and the listeners to tell when it changes.
 * Adding and removing both edit the stored list first, then announce a copy of it through the
 * tag's notification. A tag's entry is made on first use, even by a removal or a listener, while
 * ObjectsOf only looks and makes none.
 */
#include "world/tag_object_handler.h"

#include <algorithm>

namespace Halvane::Quality {

// A later handler removes its component; each goes with its scene.
engine::Service<TagObjectHandler> TagObjectHandler::sInstance{
    "TagObjectHandler",
    &TagObjectHandler::SetUp,
    {.duplicate = engine::OnDuplicate::RemoveComponent, .lifetime = engine::Lifetime::SceneOwned}};

TagObjectHandler* TagObjectHandler::Instance() {
    return sInstance.GetOrCreate();
}

void TagObjectHandler::OnCreated() {
    SetUp();
}

void TagObjectHandler::SetUp() {
    sInstance.SetUp(*this, isSetUpDone);
}

TagObjectHandler::ObjectDetails& TagObjectHandler::DetailsOf(const std::string& tag) {
    // Elements of a std::map do not move when others are inserted, so a caller's reference stays
    // valid while listeners bring in new tags.
    return lstTags.try_emplace(tag).first->second;
}

void TagObjectHandler::AddObject(engine::Object& obj, const std::string& tag) {
    ObjectDetails& details = DetailsOf(tag);
    // An object already listed is neither added twice nor announced again.
    if (doesContainObject(obj, details.registeredObjects)) return;
    details.registeredObjects.push_back(obj.ref());
    // A listener may add or remove objects while being told, which would change the stored vector
    // under the others; the copy stays as it was.
    const Objects snapshot = details.registeredObjects;
    details.TriggerEvent(tag, snapshot, false);
}

void TagObjectHandler::RemoveObject(engine::Object& obj, const std::string& tag) {
    ObjectDetails& details = DetailsOf(tag);
    removeObject(obj, details.registeredObjects);
    // Told also when the object was not registered: a listener learns the list as it stands.
    const Objects snapshot = details.registeredObjects;
    details.TriggerEvent(tag, snapshot, true);
}

void TagObjectHandler::RegisterChangeListener(const void* key, ObjectChangeAction action,
                                              const std::string& tag) {
    ObjectDetails& details = DetailsOf(tag);
    details.OnChangeAction.Add(key, action);
    // A late listener is told the present list as an addition; with no objects yet, it first hears
    // at the next change.
    if (!details.registeredObjects.empty() && action) {
        const Objects snapshot = details.registeredObjects;
        action(tag, snapshot, false);
    }
}

void TagObjectHandler::RemoveChangeListener(const void* key, const std::string& tag) {
    DetailsOf(tag).OnChangeAction.Remove(key);
}

TagObjectHandler::Objects TagObjectHandler::ObjectsOf(const std::string& tag) const {
    const auto found = lstTags.find(tag);
    if (found == lstTags.end()) return {};
    Objects live;
    for (const engine::Ref<engine::Object>& entry : found->second.registeredObjects) {
        // A handle whose object has been destroyed tests false and is left out of the result; the
        // stored list is not altered.
        if (entry) live.push_back(entry);
    }
    return live;
}

bool TagObjectHandler::doesContainObject(const engine::Object& obj, const Objects& lst) {
    return std::ranges::any_of(
        lst, [&](const engine::Ref<engine::Object>& entry) { return entry.Get() == &obj; });
}

bool TagObjectHandler::removeObject(const engine::Object& obj, Objects& lst) {
    const auto found = std::ranges::find_if(
        lst, [&](const engine::Ref<engine::Object>& entry) { return entry.Get() == &obj; });
    if (found == lst.end()) return false;
    // Erasing one entry is enough, as AddObject admits no duplicates, and the rest keep their
    // registration order.
    lst.erase(found);
    return true;
}

}  // namespace Halvane::Quality
