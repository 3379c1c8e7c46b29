#pragma once
// Images decoded from bytes that come from outside (downloaded icons), and the store that makes
// them sprites: an Image whose sprite is a name the store gave out shows the picture. Decoding
// refuses, before any pixel is decoded, images wider or taller than kMaxPictureSide and formats
// other than PNG and JPEG. Main thread, except DecodePicture, which is safe from any thread.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

inline constexpr int kMaxPictureSide = 1024;  // pixels, either side

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    std::uint64_t version = 0;       // changes whenever the store replaces the picture
};

Result<Picture> DecodePicture(std::string_view bytes);

class PictureStore {
  public:
    // Every sprite name the store gives out starts with this.
    static constexpr std::string_view kPrefix = "picture:";

    // Keeps `picture` under `key`, replacing what was kept there, and returns its sprite name.
    std::string Put(const std::string& key, Picture picture);
    // The picture behind a sprite name, or null.
    const Picture* Find(std::string_view sprite) const;
    void Remove(const std::string& key);

  private:
    std::map<std::string, Picture, std::less<>> pictures_;
    std::uint64_t nextVersion_ = 1;
};

}  // namespace engine
