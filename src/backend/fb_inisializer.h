#pragma once
// A component that scenes may carry beside the backend initializer. It has no behaviour of its
// own; the backend is brought up by FirebaseInitializer.

#include "platform/engine.h"

namespace Halvane::Firebase {

class FbInisializer : public engine::Component {};

}  // namespace Halvane::Firebase
