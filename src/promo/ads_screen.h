#pragma once
// What the promotion panel asks of the ads controller: to be told whether another ad covers the
// screen, and to hide the banner while the panel shows an app. The ads controller fills it when it
// is set up (AddTempAdListener, RemoveTempAdListener and ForcefullyHideBanner of its banner
// management); until then no ad covers the screen and there is no banner to hide.

#include <functional>

namespace Quorvex::SelfCrossPromo {

struct AdsScreen {
    // Registers `listener` under `key` and calls it at once with whether no other ad covers the
    // screen, then again whenever that changes.
    std::function<void(const void* key, std::function<void(bool)> listener)> AddTempAdListener;
    std::function<void(const void* key)> RemoveTempAdListener;
    std::function<void()> ForcefullyHideBanner;
};

// For the ads controller, per run; an empty member keeps the stand-in's behaviour for it.
void SetAdsScreen(AdsScreen screen);
// The calls in use: the controller's where it set them, the stand-ins otherwise.
AdsScreen CurrentAdsScreen();

}  // namespace Quorvex::SelfCrossPromo
