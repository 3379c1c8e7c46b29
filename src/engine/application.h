#pragma once
// What the game asks of the application around it: quitting, opening an address, reachability,
// the data folder, identifiers and the screen. The host fills in the facts; headless, opening an
// address only logs it.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Numbered as the platform numbers them. Reachability only, not a real connectivity test.
enum class NetworkReachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalNetwork = 2 };

struct ApplicationInfo {
    std::string appId = "com.halvane.hunt";
    std::string deviceId;  // 32 lowercase hex digits; made from the machine when empty
    std::string platform = "Linux";
    int screenWidth = 1280;
    int screenHeight = 720;
    float dotsPerInch = 0;  // 0 = unknown
    NetworkReachability reachability = NetworkReachability::ViaLocalNetwork;
    std::filesystem::path dataFolder;
};

class Application {
  public:
    explicit Application(ApplicationInfo info);

    const std::string& appId() const { return info_.appId; }
    const std::string& deviceId() const { return info_.deviceId; }
    const std::string& platform() const { return info_.platform; }
    int screenWidth() const { return info_.screenWidth; }
    int screenHeight() const { return info_.screenHeight; }
    float dotsPerInch() const { return info_.dotsPerInch; }
    void SetScreenSize(int width, int height);
    void SetDotsPerInch(float dotsPerInch) { info_.dotsPerInch = dotsPerInch; }
    NetworkReachability reachability() const { return info_.reachability; }
    void SetReachability(NetworkReachability reachability) { info_.reachability = reachability; }
    const std::filesystem::path& dataFolder() const { return info_.dataFolder; }

    // Asks the host to end the program after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether the host has been told to stop (a stop signal, as the host sees it). Long work in a
    // frame, such as building a scene, asks between its steps and ends early, so that the stop
    // takes effect in the frame it came in; the host then ends the run. The host installs the
    // check, which must be cheap enough to ask in a loop; without one the answer is no.
    using StopCheck = std::function<bool()>;
    void SetStopCheck(StopCheck check) { stopCheck_ = std::move(check); }
    bool StopRequested() const { return stopCheck_ && stopCheck_(); }

    // The player's input, as the host and the input layers see it come: a touch, a click, a key
    // or a pad's button or stick. Counted, so that what waits for the player to be idle can
    // tell whether any came since it last looked.
    void NotePlayerInput() { ++playerInputs_; }
    unsigned long long playerInputs() const { return playerInputs_; }

    // Opens a web or store address through the host's opener. Addresses of other schemes are
    // refused with an error, since the addresses come from data. Returns whether it was opened.
    bool OpenUrl(const std::string& address);
    using UrlOpener = std::function<void(const std::string&)>;
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

  private:
    ApplicationInfo info_;
    bool quitRequested_ = false;
    unsigned long long playerInputs_ = 0;
    UrlOpener opener_;
    StopCheck stopCheck_;
};

// True for the schemes the game may open from data: the web (http, https) and the store (market).
bool IsOpenableAddress(const std::string& address);

}  // namespace engine
