#pragma once
// The decoration kinds, trees, rocks and bushes built from primitives, as templates named by kind
// ("pine", "oak", "rock", "boulder", "bush"). Their meshes are made once per set of kinds and
// shared by every copy; the templates hold them, so they outlive this set. Trees and rocks stop the
// aim ray; bushes let it pass.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace content {

class DecorationKinds {
  public:
    // Whether each copy carries the generated-object marker (world/run_time_gen_obj.h) naming its
    // kind: a level's generator finds its templates by it, and its appearance manager shows copies
    // by distance. The world's own scenery carries none and always stands.
    enum class Marker { None, Generated };

    explicit DecorationKinds(Marker marker);

    // The kind's template, or nullptr for a kind the game doesn't know.
    const engine::Template* Find(const std::string& kind);
    // Every kind's template, in kind order.
    std::vector<engine::Template> All();

  private:
    void Make();
    void Add(const std::string& kind, const std::string& name,
             std::function<void(engine::Object&)> build);
    static void Trunk(engine::Object& root, const std::shared_ptr<const engine::Mesh>& trunk,
                      engine::Color bark);
    static void Part(engine::Object& root, std::string name,
                     const std::shared_ptr<const engine::Mesh>& mesh, engine::Vector3 at,
                     engine::Vector3 scale, engine::Color color);

    Marker marker_;
    std::shared_ptr<const engine::Mesh> trunk_, needles_, crown_, rock_, boulder_, bush_;
    std::map<std::string, engine::Template> templates_;
};

}  // namespace content
