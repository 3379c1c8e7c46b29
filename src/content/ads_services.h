#pragma once
// The ads controller and the app-open trigger, on objects of their own that are kept across
// scene loads, so that pacing, banners and the return to the app hold for the whole run; and the
// controller's banner calls handed to the promotion panel.

namespace engine {
class Runtime;
}

namespace content {

void AddAdsServices(engine::Runtime& runtime);

}  // namespace content
