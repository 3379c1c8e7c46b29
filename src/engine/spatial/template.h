#pragma once
// Templates: the one way to copy objects. A template is a named factory: its builder fills a
// fresh root object with components and children, and every copy is built by it anew.
//
// Why a factory and not a deep copy of an object tree: a copy would have to clone components of
// any type (each needing a clone function that every component author keeps in step with its
// fields) and remap every reference inside the tree to the copy's own objects, which fails
// silently for references held in containers, closures or derived fields. A builder makes the
// references right by construction, runs the same code as a scene builder, and costs nothing
// to keep. The price: a change made to one copy, or to the prototype, is not carried into later
// copies; data that varies per copy is set on the copy after Instantiate.
//
// Templates are cheap to copy and share one builder and one prototype. They may be made before
// any runtime exists (in tables of content); the prototype and the copies are made in the
// runtime of the current run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Object;
class Runtime;
class Scene;

// Fills `root` (already named after the template, at the origin, active) with components and
// children; make children with root.CreateChild(). Callbacks of what it makes wait until it has
// returned, so it may set fields freely after adding components. It may set the root's local
// placement (the template's own placement) and deactivate the root (copies are then born
// inactive). It runs once for the prototype and once per copy, so it must not depend on state
// that changes between runs of it unless the copies are meant to differ.
using TemplateBuilder = std::function<void(Object& root)>;

class Template {
  public:
    // An empty template: instantiating it makes nothing and logs an error.
    Template() = default;
    Template(std::string name, TemplateBuilder builder);

    const std::string& name() const;
    bool empty() const { return !state_ || !state_->builder; }
    explicit operator bool() const { return !empty(); }

    // The template's object tree as its builder makes it, built once per run on first use, so
    // that system code can read a template's data before copying it. Read-only: it is kept
    // outside every scene and inactive, receives no callbacks, is never found by lookups, and
    // changes to it do not reach the copies. nullptr for an empty template or when no runtime
    // runs. Valid until the runtime ends.
    const Object* prototype() const;

    // A fresh copy at the root of `scene` (the active scene of `runtime`), placed at a world
    // position and rotation or at the template's own placement. Woken like any new object: for
    // an active root its creation and enable callbacks have run when this returns; inside a scene
    // builder they wait for the scene, as the builder's own objects do. nullptr, with an error
    // logged, for an empty template. The pointer is valid for the current frame; keep ref().
    Object* Instantiate(Scene& scene, Vector3 position, Quaternion rotation) const;
    Object* Instantiate(Runtime& runtime, Vector3 position, Quaternion rotation) const;
    Object* Instantiate(Runtime& runtime) const;
    // A fresh copy under `parent`, in its scene: placed at a world position and rotation, or at
    // the template's own placement taken as local to the parent.
    Object* Instantiate(Object& parent, Vector3 position, Quaternion rotation) const;
    Object* Instantiate(Object& parent) const;

    // Templates made from the same name and builder are still distinct; a copy of a template is
    // the same one.
    friend bool operator==(const Template& a, const Template& b) { return a.state_ == b.state_; }

  private:
    struct State {
        // The prototype goes when its last template does: scenes make templates afresh every
        // time they load, and a kept prototype would hold their meshes and data for the run.
        ~State();

        std::string name;
        TemplateBuilder builder;
        Ref<Object> prototype{};
        std::uint64_t prototypeRun = 0;  // the runtime generation that prototype belongs to
    };
    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };

    Object* Build(Scene& scene, Object* parent, const Placement* placement) const;

    std::shared_ptr<State> state_;
};

}  // namespace engine
