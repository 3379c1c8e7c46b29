#pragma once
// The scene's registry of tagged objects: per engine tag, the live objects whose TagObject
// (world/tag_object.h) registered them, in registration order, and listeners told of every change
// with a copy of the tag's list. One per scene: the next scene finds or makes its own, and the
// registrations and listeners of the last one are gone with it.
//
// Main thread only. Listeners may register, remove and change objects while being told; each
// call reads its listener list and hands out its copy of the objects first.

#include <map>
#include <string>
#include <vector>

#include "backend/keyed_notification.h"
#include "platform/engine.h"

namespace Halvane::Quality {

class TagObjectHandler : public engine::Component {
  public:
    using Objects = std::vector<engine::Ref<engine::Object>>;
    // (tag, the tag's objects after the change, whether the change removed one)
    using ObjectChangeAction =
        std::function<void(const std::string& tag, const Objects& lst, bool isRemoved)>;

    struct ObjectDetails {
        Objects registeredObjects;
        Firebase::KeyedNotification<const std::string&, const Objects&, bool> OnChangeAction{
            "TagObjectHandler: a change listener"};
        void TriggerEvent(const std::string& tag, const Objects& lst, bool isRemoved) {
            OnChangeAction.Invoke(tag, lst, isRemoved);
        }
    };

    // The scene's handler: found among the loaded objects or made on an object of its own name.
    static TagObjectHandler* Instance();
    // The live handler, or nullptr: for leaving the registry, which must not make one (a scene
    // being unloaded switches its objects off).
    static TagObjectHandler* Existing() { return sInstance.Get(); }

    void AddObject(engine::Object& obj, const std::string& tag);
    void RemoveObject(engine::Object& obj, const std::string& tag);
    // `key` is the listener's identity for the removal, usually the listening object. A tag that
    // already has objects calls the new listener alone, at once.
    void RegisterChangeListener(const void* key, ObjectChangeAction action, const std::string& tag);
    void RemoveChangeListener(const void* key, const std::string& tag);

    // The tag's live objects, in registration order: empty for a tag never seen.
    Objects ObjectsOf(const std::string& tag) const;

    static bool doesContainObject(const engine::Object& obj, const Objects& lst);
    static bool removeObject(const engine::Object& obj, Objects& lst);

  protected:
    void OnCreated() override;

  private:
    void SetUp();
    ObjectDetails& DetailsOf(const std::string& tag);

    static engine::Service<TagObjectHandler> sInstance;
    bool isSetUpDone = false;
    std::map<std::string, ObjectDetails> lstTags;
};

}  // namespace Halvane::Quality
