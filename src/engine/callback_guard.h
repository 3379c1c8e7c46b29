#pragma once
// Private to the engine. A component callback that throws is reported and the frame goes on, as
// the platform does: one faulty component must not end the game and lose unsaved progress.

#include <exception>
#include <string>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"

namespace engine {

// Reports the exception being handled as the failure of `component`'s `callback`. Call it from
// a catch block only. Kept out of line, so that a guarded loop stays small.
[[gnu::noinline, gnu::cold]] inline void ReportCallbackFailure(Component& component,
                                                               const char* callback) {
    try {
        throw;
    } catch (const std::exception& error) {
        LogError(std::string(callback) + " of a component on '" + component.object().name() +
                 "' failed: " + error.what());
    } catch (...) {
        LogError(std::string(callback) + " of a component on '" + component.object().name() +
                 "' failed");
    }
}

template <class Call>
void Guarded(Component& component, const char* callback, Call call) {
    try {
        call();
    } catch (...) {
        ReportCallbackFailure(component, callback);
    }
}

}  // namespace engine
