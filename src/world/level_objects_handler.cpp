/*
 * Turns a table of records into scene objects. A generation passes the memory gate, then a check
 * for objects already present, and then handles the records in list order: each template name is
 * looked up among the prototypes' markers and the match is copied under the generator. The second
 * component here only switches on objects that already exist.
 */
#include "world/level_objects_handler.h"

#include <set>

#include "world/memory_advisor.h"

namespace Halvane::Quality {

namespace {

// The marker of a template's prototype: what its copies will carry.
const RunTimeGenObj* MarkerOf(const engine::Template& prefab) {
    const engine::Object* prototype = prefab.prototype();
    return prototype ? prototype->GetComponent<RunTimeGenObj>() : nullptr;
}

}  // namespace

void LevelObjectsHandler::generateObjects(bool setActive) {
    // With the default of 500, a reading of 499 stops here, before listObjects is touched; 0 or
    // less never asks the advisor. Asking takes a new measurement, which may also call the
    // advisor's listeners.
    if (AvailableRamMb >= 1) {
        MemoryAdvisor* advisor = MemoryAdvisor::Instance();
        if (!advisor || advisor->AvailableRamMb() < AvailableRamMb) return;
    }
    listObjects.clear();
    for (RunTimeGenObj* marker : object().GetComponentsInChildren<RunTimeGenObj>()) {
        listObjects.push_back(marker->ref<RunTimeGenObj>());
    }
    // A single marker found is enough to stop the whole generation; a partly present set is not
    // topped up.
    if (!listObjects.empty()) return;

    std::set<std::string> missing;
    for (const LevelObjectsClass& record : listData.list) {
        if (const engine::Template* prefab = GetTemplate(record.templateName)) {
            instantiateTemplate(*prefab, record, setActive);
        } else {
            missing.insert(record.templateName);
        }
    }
    // One line per name, however many records name it: a table of thousands stays readable.
    for (const std::string& name : missing) {
        engine::LogWarning("LevelObjectsHandler on '" + object().name() + "': no template '" +
                           engine::OneLine(name, 80, engine::TextBytes::AsciiOnly) +
                           "'; its objects are skipped");
    }
}

// A linear search in which the first match wins, so the order of templatesToGenerate decides
// between templates of equal name. The member getPrefI is the loop counter: it is left at the
// match, or at the list's size when there is none.
const engine::Template* LevelObjectsHandler::GetTemplate(const std::string& name) {
    for (getPrefI = 0; getPrefI < static_cast<int>(templatesToGenerate.size()); ++getPrefI) {
        const engine::Template& prefab = templatesToGenerate[static_cast<std::size_t>(getPrefI)];
        const RunTimeGenObj* marker = MarkerOf(prefab);
        if (marker && marker->templateName == name) return &prefab;
    }
    return nullptr;
}

void LevelObjectsHandler::instantiateTemplate(const engine::Template& prefab,
                                              const LevelObjectsClass& data, bool setActive) {
    engine::Object* copy = prefab.Instantiate(object(), data.position, data.rotation);
    if (!copy) return;
    copy->transform().localScale = data.scale;
    copy->SetName(data.objectName);
    copy->SetActive(setActive);
}

void SceneEnableObjs::OnEnabled() {
    for (const engine::Ref<engine::Object>& target : targetObjects) {
        if (engine::Object* found = target.Get()) found->SetActive(true);
    }
}

}  // namespace Halvane::Quality
