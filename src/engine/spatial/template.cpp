/*
 * Makes object trees by running a template's builder on a fresh root. Every Instantiate overload
 * ends in Build, which creates the root in the target scene, fills, parents and places it, then
 * wakes it. The prototype comes from the same builder on first use, but lives in the runtime's
 * template store and is tagged with the runtime generation, so a later run builds its own. Copies
 * of a template share one State, and the last of them to go takes the prototype along.
 */
#include "engine/spatial/template.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace engine {

namespace {
// name() returns a reference, so a template without state needs a string that outlives the call.
const std::string kNoName;
}  // namespace

Template::State::~State() {
    Object* kept = prototype.Get();
    Runtime* runtime = Runtime::CurrentOrNull();
    // A template may outlive the runtime it was used in, so the generation must match before
    // anything is destroyed in the current one.
    if (kept && runtime && prototypeRun == Runtime::Generation()) runtime->Destroy(*kept);
}

Template::Template(std::string name, TemplateBuilder builder)
    : state_(std::make_shared<State>(State{std::move(name), std::move(builder)})) {}

const std::string& Template::name() const {
    return state_ ? state_->name : kNoName;
}

const Object* Template::prototype() const {
    if (empty()) return nullptr;
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) {
        LogError("Template '" + state_->name + "' has no prototype while no runtime runs");
        return nullptr;
    }
    // A prototype of an earlier run went with its runtime.
    if (state_->prototype && state_->prototypeRun == Runtime::Generation()) {
        return state_->prototype.Get();
    }
    Scene& store = *runtime->templateStore_;
    Object& root = store.CreateObject(state_->name);
    // Inactive before the builder runs as well, so that what it adds joins an inactive tree from
    // the start.
    root.SetActive(false);
    state_->builder(root);
    // Inactive whatever the builder did, so that nothing in it ever counts as active.
    root.SetActive(false);
    state_->prototype = root.ref();
    state_->prototypeRun = Runtime::Generation();
    return &root;
}

Object* Template::Instantiate(Scene& scene, Vector3 position, Quaternion rotation) const {
    const Placement placement{position, rotation};
    return Build(scene, nullptr, &placement);
}

Object* Template::Instantiate(Runtime& runtime, Vector3 position, Quaternion rotation) const {
    return Instantiate(*runtime.activeScene(), position, rotation);
}

Object* Template::Instantiate(Runtime& runtime) const {
    return Build(*runtime.activeScene(), nullptr, nullptr);
}

Object* Template::Instantiate(Object& parent, Vector3 position, Quaternion rotation) const {
    const Placement placement{position, rotation};
    return Build(parent.scene(), &parent, &placement);
}

Object* Template::Instantiate(Object& parent) const {
    return Build(parent.scene(), &parent, nullptr);
}

Object* Template::Build(Scene& scene, Object* parent, const Placement* placement) const {
    if (empty()) {
        LogError("An empty template can't be instantiated: it was made without a builder");
        return nullptr;
    }
    // Building holds back the callbacks of everything the builder makes, as for a scene; a
    // scene that is being built already keeps holding them until it is done.
    const bool sceneWasBuilding = scene.building_;
    Object* root = nullptr;
    {
        struct HoldCallbacks {
            Scene& scene;
            bool before;
            ~HoldCallbacks() { scene.building_ = before; }  // also when the builder throws
        } hold{scene, sceneWasBuilding};
        scene.building_ = true;
        root = &scene.CreateObject(state_->name);
        state_->builder(*root);
        // Parent first, placement second: the world position and rotation must be set under the
        // final parent. Without a placement, the local one set by the builder stays and counts
        // relative to the parent.
        if (parent) root->SetParent(parent);
        if (placement) {
            root->SetWorldPosition(placement->position);
            root->SetWorldRotation(placement->rotation);
        }
    }
    // Comes after the block above, so building_ is already restored when the callbacks run. Inside
    // a scene that is still building, waking is left to that scene.
    if (!sceneWasBuilding && Runtime::IsAwake(*root)) scene.runtime().ActivateHierarchy(*root);
    return root;
}

}  // namespace engine
