#pragma once
// Private to the engine. A component callback that throws is reported and the frame goes on, as
// the platform does: one faulty component must not end the game and lose unsaved progress.

#include <exception>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

template <class Call>
void Guarded(Component& component, const char* callback, Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        LogError(std::string(callback) + " of a component on '" + component.object().name() +
                 "' failed: " + error.what());
    } catch (...) {
        LogError(std::string(callback) + " of a component on '" + component.object().name() +
                 "' failed");
    }
}

}  // namespace engine
