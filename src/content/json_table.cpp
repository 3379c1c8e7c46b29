#include "content/json_table.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "content/assets.h"

namespace content::table {

namespace {

constexpr std::uintmax_t kMaxTableBytes = 1024 * 1024;

// The numbers of an array of 2 to 4 numbers, or nothing (reported) for anything else.
bool Numbers(const nlohmann::json& object, const char* key, std::size_t low, std::size_t high,
             std::vector<float>& out) {
    if (!object.is_object() || !object.contains(key)) return false;
    const auto& value = object.at(key);
    if (value.is_array() && value.size() >= low && value.size() <= high) {
        out.clear();
        for (const auto& item : value) {
            if (!item.is_number()) break;
            out.push_back(item.get<float>());
        }
        if (out.size() == value.size()) return true;
    }
    engine::LogError(std::string("Content table value '") + key + "' is not a list of " +
                     std::to_string(low) + " to " + std::to_string(high) + " numbers");
    return false;
}

}  // namespace

nlohmann::json Read(const std::string& fileName) {
    const auto file = AssetsFolder() / fileName;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxTableBytes) {
        engine::LogError("Content table " + file.string() + " can't be read" +
                         (error ? ": " + error.message() : ": too large"));
        return nullptr;
    }
    std::ifstream in(file);
    auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        engine::LogError("Content table " + file.string() + " is not valid JSON");
        return nullptr;
    }
    return parsed;
}

void GetVector3(const nlohmann::json& object, const char* key, engine::Vector3& into) {
    std::vector<float> n;
    if (Numbers(object, key, 3, 3, n)) into = {n[0], n[1], n[2]};
}

void GetPoint2(const nlohmann::json& object, const char* key, float& x, float& z) {
    std::vector<float> n;
    if (!Numbers(object, key, 2, 2, n)) return;
    x = n[0];
    z = n[1];
}

void GetColor(const nlohmann::json& object, const char* key, engine::Color& into) {
    std::vector<float> n;
    if (!Numbers(object, key, 3, 4, n)) return;
    into = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

}  // namespace content::table
