/*
 * Looks for the regular and bold faces separately in a fixed list of folders, so one can be found
 * without the other.
 */
#include "render/interface_fonts.h"

#include <string>
#include <system_error>

#include "engine/log.h"

namespace render {

namespace {

std::filesystem::path FindFont(const char* file) {
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                               "/usr/share/fonts/dejavu", "/usr/local/share/fonts"}) {
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        // With an error code, a folder that can't be examined counts as lacking the font instead
        // of throwing.
        std::error_code error;
        if (std::filesystem::exists(path, error)) return path;
    }
    engine::LogWarning(std::string("The font ") + file + " was not found; texts will not show");
    return {};
}

}  // namespace

RendererOptions FindInterfaceFonts() {
    return {FindFont("DejaVuSans.ttf"), FindFont("DejaVuSans-Bold.ttf")};
}

}  // namespace render
