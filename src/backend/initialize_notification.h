#pragma once
// The backend initializer's one-shot notification: a multicast list of argument-less callbacks
// that clients of the backend SDK join while they wait for it to become ready.

#include <functional>

#include "backend/keyed_notification.h"

namespace Halvane::Firebase {

using InitializeAction = std::function<void()>;

class InitializeNotification : public KeyedNotification<> {
  public:
    InitializeNotification() : KeyedNotification("FirebaseInitializer: an initialize listener") {}
};

}  // namespace Halvane::Firebase
