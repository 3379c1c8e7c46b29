#pragma once
// How the local backend reads one message, from an inbox file, a --push file or a script step:
// a JSON object, either the message's data itself,
//
//   {"money": "50_10", "link": "https://example.org"}
//
// or the message with its id and sender around the data:
//
//   {"messageId": "spring-gift-1", "from": "/topics/all", "data": {"money": "50"}}
//
// Every data value is text, as cloud messaging carries only texts. The message's identity, which
// makes it taken once, is its messageId when it has one, else its data: the same data sent again
// without an id is the same message. Anything else (not JSON, not an object, a value that is not
// text, an unknown member beside "data", more than kMaxMessageBytes) is refused with one line
// that says why.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "platform/backend_sdk.h"

namespace local_backend {

// About four times what cloud messaging carries in a message, room for white space and the
// envelope.
inline constexpr std::size_t kMaxMessageBytes = 16 * 1024;
// The longest messageId and sender taken.
inline constexpr std::size_t kMaxIdBytes = 200;

struct IncomingMessage {
    backend_sdk::Message message;
    // "id:<messageId>" or "data:<16 hex digits of the data's hash>": what the record of handled
    // messages keeps. A message without an id is given "local-<those digits>" as its messageId.
    std::string key;
};

engine::Result<IncomingMessage> ReadMessage(std::string_view text);

// 16 hex digits of a hash of `texts` (FNV-1a over each text's length and bytes): the same texts
// give the same digits in every run.
std::string HashOfTexts(std::initializer_list<std::string_view> texts);

}  // namespace local_backend
