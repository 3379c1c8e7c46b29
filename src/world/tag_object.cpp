/*
 * Keeps the object's entry in the tag registry in step with its being enabled, disabled or
 * retagged.
 */
#include "world/tag_object.h"

#include "world/tag_object_handler.h"

namespace Halvane::Quality {

void TagObject::OnEnabled() {
    mTag = object().tag();
    if (TagObjectHandler* registry = TagObjectHandler::Instance()) {
        registry->AddObject(object(), mTag);
    }
}

void TagObject::OnDisabled() {
    if (TagObjectHandler* registry = TagObjectHandler::Existing()) {
        registry->RemoveObject(object(), object().tag());
    }
}

void TagObject::TagChanged(const std::string& newTag) {
    TagObjectHandler* registry = TagObjectHandler::Instance();
    if (!registry) return;
    // Removal uses the remembered tag, so mTag must be replaced only afterwards, or the old entry
    // would stay.
    registry->RemoveObject(object(), mTag);
    mTag = newTag;
    registry->AddObject(object(), newTag);
}

}  // namespace Halvane::Quality
