/*
 * Builds SVG markup as plain strings, with shapes and text appended to a buffer the caller owns.
 * Coordinates and sizes reach the markup through Number, which bounds them before Fixed prints
 * them. Text goes through Escaped, which repairs its UTF-8, escapes it and cuts it to a byte
 * limit, while `attributes` go in unchanged. Nothing is remembered between calls, so the caller
 * must keep the order: Begin's result, then the shapes, then End's. SVG paints in document order,
 * so a shape appended later covers an earlier one.
 */
#include "app/simulate/svg_writing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

namespace simulate::svg {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";     // U+2026

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The JSON library's UTF-8 check replaces each bad sequence with U+FFFD; it is the one the game's
// preference store repairs its text with.
std::string ValidUtf8(std::string_view text) {
    // With the default error handler dump throws on bad UTF-8; `replace` makes it write U+FFFD
    // instead. The result is a quoted JSON string, so parsing it back undoes the quotes and
    // backslash escapes and leaves the repaired text.
    const std::string quoted = nlohmann::json(std::string(text))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

// U+FFFE and U+FFFF are UTF-8 but no XML character.
bool IsNonCharacterAt(std::string_view text, std::size_t at) {
    return text.substr(at, 2) == "\xEF\xBF" && at + 2 < text.size() &&
           (static_cast<unsigned char>(text[at + 2]) == 0xBE ||
            static_cast<unsigned char>(text[at + 2]) == 0xBF);
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would compare as negative,
            // and the parts of multi-byte characters would turn into spaces.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                out += ' ';
            } else {
                out += c;
            }
    }
}

// Prints with a fixed number of decimals, then drops trailing zeros and a bare point: 2.50 gives
// "2.5" and 3.00 gives "3". Without a point nothing is stripped, so 100 stays "100". A small
// negative that rounds to "-0.00" ends as "0".
std::string Fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) return "0";
    std::string text(buffer.data(), end);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string Escaped(std::string_view text, std::size_t maxBytes) {
    // Every byte writes at least one, so the rest could not be kept anyway; a character cut in
    // two here starts past the cut below.
    const std::size_t read = maxBytes < text.size() ? maxBytes + 4 : text.size();
    const std::string valid = ValidUtf8(text.substr(0, read));
    std::string out;
    out.reserve(valid.size() + 16);
    // Where each character's escaped form starts, to cut before a whole one.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // Continuation bytes get no entry, so a cut can land before a character but not inside
        // one.
        if (!IsContinuation(static_cast<unsigned char>(valid[i]))) starts.push_back(out.size());
        if (IsNonCharacterAt(valid, i)) {
            out += kReplacement;
            // Two bytes here and one from the loop step over the whole three-byte character.
            i += 2;
            continue;
        }
        AppendEscaped(out, valid[i]);
    }
    if (out.size() <= maxBytes) return out;
    const std::size_t room = maxBytes > kEllipsis.size() ? maxBytes - kEllipsis.size() : 0;
    // Finds the last character that starts at or before `room`, and drops it with all that
    // follows. With maxBytes 8, "a&b&c" escapes to 13 bytes with starts 0, 1, 6, 7, 12; room is 5,
    // the last start within it is 1, and the result is "a…", 4 bytes.
    const auto cut = std::upper_bound(starts.begin(), starts.end(), room);
    out.resize(cut == starts.begin() ? 0 : *(cut - 1));
    out += kEllipsis;
    return out;
}

std::string Number(double value) {
    if (!std::isfinite(value)) return "0";
    // Far beyond any picture: held there so that a coordinate never needs an exponent.
    constexpr double kFar = 1e9;
    return Fixed(std::clamp(value, -kFar, kFar), 2);
}

std::string Figure(double value) {
    if (!std::isfinite(value)) return "0";
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return "0";
    // Scientific form with three decimals: 1234567890 becomes "1.235e+09". Zero has returned
    // above, since its logarithm below would not be finite.
    if (magnitude >= 1e9 || magnitude < 1e-4) {
        std::array<char, 64> buffer{};
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                std::chars_format::scientific, 3);
        return error == std::errc() ? std::string(buffer.data(), end) : "0";
    }
    // The decimals shrink as the number grows, to keep four significant digits: 12.3456 has a
    // floored logarithm of 1, so 2 decimals and "12.35". From 1000 up there are none, and the
    // whole part is printed in full.
    const int decimals = std::clamp(3 - static_cast<int>(std::floor(std::log10(magnitude))), 0, 7);
    return Fixed(value, decimals);
}

double TextWidth(std::string_view text, double size) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return !IsContinuation(static_cast<unsigned char>(c));
    });
    // Counts characters rather than bytes and takes 0.6 of the font size for each: ten characters
    // at size 11 give 66 pixels.
    return static_cast<double>(characters) * size * 0.6;
}

double NiceStep(double range, int ticks) {
    if (!std::isfinite(range) || range <= 0 || ticks < 1) return 1;
    const double raw = range / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    // `scaled` lies between 1 and 10, and 10 stands for the next power of ten. A range of 47 in 10
    // pieces gives 4.7 and a step of 5; a range of 3.2 gives 0.32, scaled 3.2, and a step of 0.2.
    const double nice = scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10;
    const double step = nice * power;
    // An extremely small or large range can push the power of ten to zero or infinity; a caller
    // looping by the step would then not advance.
    return std::isfinite(step) && step > 0 ? step : 1;
}

std::string_view Colour(std::size_t index) {
    static constexpr std::array<std::string_view, 10> kColours = {
        "#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2",
        "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac"};
    return kColours[index % kColours.size()];
}

std::string Begin(double width, double height, std::string_view title) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Number(width) +
           "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
           Number(height) + "\" font-family=\"sans-serif\">\n";
    out += "<title>" + Escaped(title) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + Number(width) + "\" height=\"" + Number(height) +
           "\" fill=\"#ffffff\"/>\n";
    return out;
}

std::string End() {
    return "</svg>\n";
}

void AppendRect(std::string& out, double x, double y, double width, double height,
                std::string_view attributes, std::string_view tooltip) {
    // A negative width or height is an error in SVG, so it is drawn as zero.
    out += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" +
           Number(std::max(width, 0.0)) + "\" height=\"" + Number(std::max(height, 0.0)) + "\"";
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
    }
    if (tooltip.empty()) {
        out += "/>\n";
        return;
    }
    out += "><title>" + Escaped(tooltip, kMaxTooltipBytes) + "</title></rect>\n";
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2,
                std::string_view attributes) {
    out += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) +
           "\" y2=\"" + Number(y2) + "\"";
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
    }
    out += "/>\n";
}

void AppendText(std::string& out, double x, double y, std::string_view text,
                std::string_view attributes) {
    out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"";
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
    }
    out += '>' + Escaped(text) + "</text>\n";
}

}  // namespace simulate::svg
