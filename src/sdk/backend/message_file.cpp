/*
 * Turns the text of one message into a Message plus the key that identifies it. The text is parsed
 * under size and depth limits, read either as an envelope or as bare data, and refused at the
 * first thing that doesn't fit. The key then comes from the message's own id or, without one, from
 * a hash of its data.
 */
#include "sdk/backend/message_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/json.h"

namespace local_backend {

namespace {

// FNV-1a over each text's length and bytes, so that no two different maps hash alike by how
// their texts run together.
class DataHash {
  public:
    void Add(std::string_view text) {
        // The length and colon mark where each text ends: "ab", "c" feeds 2:ab1:c, while "a", "bc"
        // feeds 1:a2:bc.
        AddBytes(std::to_string(text.size()) + ":");
        AddBytes(text);
    }
    std::string Hex() const {
        char digits[17];
        // Padded with zeros to 16 digits; the 17th char holds the terminating null.
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash_));
        return digits;
    }

  private:
    void AddBytes(std::string_view bytes) {
        for (const char c : bytes) {
            // Without the cast, a byte above 127 could sign-extend where char is signed and flip
            // the upper bits of the hash too.
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 1099511628211ULL;
        }
    }
    std::uint64_t hash_ = 1469598103934665603ULL;
};

engine::Status ReadData(const json::Value& object, backend_sdk::Message& message) {
    for (const json::Member& member : object.members()) {
        if (!member.value.IsText()) {
            return engine::Failure{"the data value " + engine::QuoteOutsideText(member.name) +
                                   " is not text (cloud messaging carries only texts: write \"" +
                                   "50\", not 50)"};
        }
        message.data[member.name] = *member.value.Text();
    }
    return {};
}

engine::Status ReadIdText(const json::Value& value, std::string_view name, std::string& into) {
    if (!value.IsText()) {
        return engine::Failure{"\"" + std::string(name) + "\" must be text"};
    }
    into = *value.Text();
    // The limit counts bytes, not characters. Refusing an empty id here lets ReadMessage take an
    // empty messageId to mean that none was given.
    if (into.empty() || into.size() > kMaxIdBytes) {
        return engine::Failure{"\"" + std::string(name) + "\" must be 1 to " +
                               std::to_string(kMaxIdBytes) + " bytes"};
    }
    return {};
}

engine::Status ReadEnvelope(const json::Value& object, backend_sdk::Message& message) {
    for (const json::Member& member : object.members()) {
        engine::Status read;
        if (member.name == "data") {
            read = ReadData(member.value, message);
        } else if (member.name == "messageId") {
            read = ReadIdText(member.value, member.name, message.messageId);
        } else if (member.name == "from") {
            read = ReadIdText(member.value, member.name, message.from);
        } else {
            read = engine::Failure{"unknown member " + engine::QuoteOutsideText(member.name) +
                                   " beside \"data\" (a message has messageId, from and data)"};
        }
        if (!read) return read;
    }
    return {};
}

}  // namespace

std::string HashOfTexts(std::initializer_list<std::string_view> texts) {
    DataHash hash;
    for (const std::string_view text : texts) hash.Add(text);
    return hash.Hex();
}

engine::Result<IncomingMessage> ReadMessage(std::string_view text) {
    json::Limits limits;
    limits.maxBytes = kMaxMessageBytes;
    limits.maxDepth = 2;  // the envelope, then the data
    limits.maxValues = 1000;
    engine::Result<json::Value> parsed = json::Parse(text, limits);
    if (!parsed) return engine::Failure{"not a message: " + parsed.error()};
    const json::Value& document = *parsed;
    if (!document.IsObject()) return engine::Failure{"not a message: not a JSON object"};

    IncomingMessage incoming;
    const json::Value* data = document.Find("data");
    // An object under "data" is what marks an envelope. {"data": "x"} is therefore bare data with
    // a key named data, and a messageId beside it is one more data entry.
    const engine::Status read = data && data->IsObject() ? ReadEnvelope(document, incoming.message)
                                                         : ReadData(document, incoming.message);
    if (!read) return engine::Failure{"not a message: " + read.error()};

    if (!incoming.message.messageId.empty()) {
        // The prefixes keep the two kinds of key apart, so an id that looks like a hash can't
        // match a message known by its data.
        incoming.key = "id:" + incoming.message.messageId;
        return incoming;
    }
    // The sender is not hashed: without ids, equal data from two senders gets the same key.
    DataHash hash;
    for (const auto& [key, value] : incoming.message.data) {
        hash.Add(key);
        hash.Add(value);
    }
    incoming.key = "data:" + hash.Hex();
    incoming.message.messageId = "local-" + hash.Hex();
    return incoming;
}

}  // namespace local_backend
