/*
 * Writes a parsed JSON value back as compact text by recursion: scalars directly, arrays and
 * objects by joining the texts of their parts.
 */
#include "app/simulate/json_text.h"

#include <nlohmann/json.hpp>

namespace simulate {

std::string JsonText(const json::Value& value) {
    switch (value.kind()) {
        case json::Value::Kind::Absent:
        case json::Value::Kind::Null:
            return "null";
        case json::Value::Kind::Boolean:
            return value.BoolOr(false) ? "true" : "false";
        case json::Value::Kind::Number: {
            const engine::OutsideValue number = value.AsOutside();
            // A number with an exact value is written from that value, so it doesn't pass through
            // number().
            if (number.exact()) return std::to_string(*number.exact());
            return nlohmann::json(number.number()).dump();
        }
        case json::Value::Kind::Text:
            // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would
            // throw.
            return nlohmann::json(value.TextOr(""))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case json::Value::Kind::Array: {
            std::string text = "[";
            for (const json::Value& element : value.elements()) {
                // Text longer than the opening bracket means an element is already there, so the
                // comma goes between elements and an empty array stays "[]".
                if (text.size() > 1) text += ",";
                text += JsonText(element);
            }
            return text + "]";
        }
        case json::Value::Kind::Object: {
            std::string text = "{";
            for (const json::Member& member : value.members()) {
                if (text.size() > 1) text += ",";
                text += nlohmann::json(member.name)
                            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                        ":" + JsonText(member.value);
            }
            return text + "}";
        }
    }
    return "null";
}

}  // namespace simulate
