#pragma once
// The more-apps page: starts from the list authored with the scene, then shows the downloaded list
// at configFileUrl, cached in the data folder with its icons under the same version rule as the
// cross-promotion descriptor. The button that opens the page stays hidden until the list has an
// entry. Log lines start with "MoreAppsPage: "; the informational ones appear only with logOn.

#include <optional>
#include <string>

#include "platform/engine.h"
#include "promo/more_apps_descriptor.h"

namespace Quorvex::MoreAppsPage {

class MoreAppsScrollController;

class MoreAppsHandler : public engine::Component {
  public:
    // Scene data.
    bool logOn = false;
    engine::Ref<engine::Object> _moreAppsBtn;
    std::string configFileUrl;

    const std::optional<MoreAppsDescriptor>& currentDescriptor() const { return _currentDesc; }

    void checkForUpdates();
    void loadConfig();
    void loadStaticItems();
    engine::Routine DownloadJsonDescriptor();
    engine::Routine updateMoreAppsPage(std::string text);
    engine::Routine updateUI(bool forceReplace);
    std::function<void()> getBtnAction(const std::string& id) const;
    std::optional<MoreAppsDescriptor> parseResponse(const std::string& text) const;

  protected:
    void OnFirstFrame() override;

  private:
    MoreAppsScrollController* Scroll() const;
    void ShowButtonIfFilled();
    // The titles of the entries in the list, for the log.
    std::string ListedTitles() const;
    void Info(const std::string& line) const;

    static engine::PerRun<bool> _updatesChecked;
    std::optional<MoreAppsDescriptor> _currentDesc;
};

}  // namespace Quorvex::MoreAppsPage
