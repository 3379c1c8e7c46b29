#pragma once
// Counts application launches in the preference "appLaunchCount": one more each time the
// component first starts, saved at once.

#include <cstdint>

#include "platform/engine.h"

namespace Halvane::RemoteData {

class UseOfRemoteConfig : public engine::Component {
  public:
    std::int32_t appLaunchCount = 0;

  protected:
    void OnFirstFrame() override;
};

}  // namespace Halvane::RemoteData
