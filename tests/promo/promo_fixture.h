#pragma once
// A run with the remote configuration in the test's hand and a web server on 127.0.0.1 that serves
// the promotion lists the test sets and icons drawn for each address.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "remote/remote_config_manager.h"
#include "remote/remote_config_test_loader.h"
#include "support/engine_fixture.h"
#include "support/local_web_server.h"
#include "support/test_png.h"

namespace testing_support {

// The icon served at /icons/<version>/<index>.png: its colour says which it is.
inline std::string ServedIcon(int version, int index) {
    return SolidPng(4, 4, static_cast<std::uint8_t>(version), static_cast<std::uint8_t>(index), 7);
}

class PromoTest : public EngineTest {
  protected:
    PromoTest() {
        web.server().Get("/list.json", [this](const httplib::Request&, httplib::Response& reply) {
            std::lock_guard lock(mutex);
            reply.set_content(served, "application/json");
        });
        web.server().Get(R"(/icons/(\d+)/(\d+)\.png)",
                         [](const httplib::Request& request, httplib::Response& reply) {
                             reply.set_content(ServedIcon(std::stoi(request.matches[1]),
                                                          std::stoi(request.matches[2])),
                                               "image/png");
                         });
        web.server().Get("/not-an-image.png",
                         [](const httplib::Request&, httplib::Response& reply) {
                             reply.set_content("<html>not here</html>", "image/png");
                         });
        web.server().Get("/missing.png", [this](const httplib::Request&, httplib::Response& reply) {
            ++missingAsked;
            reply.status = 404;
        });
        web.server().Get("/huge.png", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(PngHeaderOnly(5000, 5000), "image/png");
        });
        web.Start();
    }

    void Serve(std::string text) {
        std::lock_guard lock(mutex);
        served = std::move(text);
    }
    std::string IconUrl(int version, int index) const {
        return web.Url("/icons/" + std::to_string(version) + "/" + std::to_string(index) + ".png");
    }
    // Loads the remote configuration of this run with these text values. Selected here, as a
    // selection lasts for one run.
    void LoadRemote(const std::map<std::string, std::string>& values) {
        loaders.reset();
        loaders.emplace();
        Halvane::RemoteData::RemoteConfigManager::Instance();
        for (const auto& [key, value] : values) loaders->loader().values[key] = value;
        loaders->loader().Report(true, 1);
    }
    std::filesystem::path File(const std::string& name) const { return dataFolder() / name; }
    std::string Read(const std::string& name) const {
        auto text = engine::ReadCapped(File(name), 1 << 20);
        return text ? *text : std::string("<missing>");
    }
    void Write(const std::string& name, const std::string& text) const {
        ASSERT_TRUE(engine::WriteAtomically(File(name), text).ok());
    }

    std::optional<HandLoaderSelection> loaders;
    LocalWebServer web;
    std::mutex mutex;
    std::string served;
    std::atomic<int> missingAsked{0};
};

}  // namespace testing_support
