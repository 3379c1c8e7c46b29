#pragma once
// The one door from the system to the engine: objects and components, scenes, single-instance
// services, clocks, timed routines, the preference store, the log, application services, the
// user-interface model, audio, web downloads and decoded pictures, the result that every fallible
// call returns (engine/result.h), and the checked read of numbers from outside
// (engine/outside_number.h). Implemented by our own runtime in src/engine; a port to another engine
// replaces what stands behind these headers, not the system code that includes this one.
//
// Validity: everything here is used on the main thread, except the log, tasks and the clock,
// which are safe from any thread.

#include "engine/application.h"
#include "engine/audio/audio_source.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/data_file.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/number_format.h"
#include "engine/object.h"
#include "engine/outside_number.h"
#include "engine/picture.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/result.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/service.h"
#include "engine/spatial/camera.h"
#include "engine/spatial/collider.h"
#include "engine/spatial/geometry.h"
#include "engine/spatial/height_grid.h"
#include "engine/spatial/material.h"
#include "engine/spatial/mesh.h"
#include "engine/spatial/mesh_renderer.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/rigid_body.h"
#include "engine/spatial/template.h"
#include "engine/spatial/terrain_collider.h"
#include "engine/task.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/size_fitter.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/web.h"
