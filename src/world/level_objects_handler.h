#pragma once
// The level's decoration generator: copies each record of its data (template name, world position,
// rotation, scale, object name) from its templates as a child of its own object, once, and only
// while the memory advisor says the device has the free memory it asks for. Records whose template
// is missing are skipped, and the skipped names are logged once per generation.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "world/run_time_gen_obj.h"

namespace Halvane::Quality {

// One object of a level's decoration.
struct LevelObjectsClass {
    engine::Vector3 position{};  // world position
    engine::Vector3 scale{1, 1, 1};
    engine::Quaternion rotation{};  // world rotation
    std::string templateName;
    std::string objectName;
};

// A level's decoration, in the order it is generated.
struct LevelObjectsData {
    std::vector<LevelObjectsClass> list;
};

class LevelObjectsHandler : public engine::Component {
  public:
    // Creates the records' objects switched on or off; does nothing while objects it made are
    // still switched on, or while the memory advisor reports less than AvailableRamMb free.
    void generateObjects(bool setActive);
    // The first template whose marker names `name`, or nullptr.
    const engine::Template* GetTemplate(const std::string& name);
    void instantiateTemplate(const engine::Template& prefab, const LevelObjectsClass& data,
                             bool setActive);

    bool hideObjects = false;  // kept for the scene data that sets it; no operation reads it
    // Free memory (MB) the generation needs; 0 or less generates without asking.
    std::int64_t AvailableRamMb = 500;
    bool isProcessing = false;  // kept for the scene data that sets it; no operation reads it
    LevelObjectsData listData;
    std::vector<engine::Template> templatesToGenerate;
    // The markers found under the generator at the last call.
    std::vector<engine::Ref<RunTimeGenObj>> listObjects;
    int getPrefI = 0;
};

// Switches its target objects on, in list order, whenever it is switched on.
class SceneEnableObjs : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> targetObjects;

  protected:
    void OnEnabled() override;
};

}  // namespace Halvane::Quality
