#pragma once
// The promotion panel: asks the controller for an app when it is enabled, shows its title, icon,
// store badge and store button, hides the banner ad while it shows one, steps aside while a
// full-screen ad covers the screen (and asks again 1 second of real time after it leaves), and
// drops its listeners when disabled.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace Quorvex::SelfCrossPromo {

class CrossPromoItemDisplayer : public engine::Component {
  public:
    // Scene data.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Object> mainPanel;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Object> getOnGoogle;

    bool doesNotOtherAd = true;
    bool isClosed = false;

    void ShowPromotion();
    void OnPromotionLoaded();
    void UpdateUI(const std::optional<std::string>& appTitle, const std::string& sprite,
                  bool useGetPlayImg, std::function<void()> action);
    void tempShowHideAd(bool showAd);
    void DisableAd();
    void onClose();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void HidePanel();
};

}  // namespace Quorvex::SelfCrossPromo
