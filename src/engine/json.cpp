// The JSON reader of platform/json.h, over nlohmann/json's event parser: nlohmann does the
// lexing (UTF-8 checks, escapes, number syntax) and reports syntax errors with their position;
// the tree is built here, so that the caps are checked while reading, before any memory is spent
// on a hostile text, and so that the door's values keep no trace of nlohmann.
#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace json {

namespace {

const Value& AbsentValue() {
    static const Value absent;
    return absent;
}

// The whole of `text` is a JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > start;
    };
    if (at < text.size() && text[at] == '-') ++at;
    if (at < text.size() && text[at] == '0') {
        ++at;
    } else if (!digits()) {
        return false;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits()) return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == text.size();
}

struct NumberReading {
    double value = 0.0;
    std::optional<std::int64_t> exact;
};

// A text holding a JSON number, read as Parse() would read it; nothing for any other text and for
// a number beyond the range of a double.
std::optional<NumberReading> ReadNumberText(std::string_view text) {
    if (!IsJsonNumber(text)) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    NumberReading reading;
    std::int64_t whole = 0;
    if (auto [end, error] = std::from_chars(first, last, whole);
        error == std::errc() && end == last) {
        reading.exact = whole;
        reading.value = static_cast<double>(whole);
        return reading;
    }
    auto [end, error] = std::from_chars(first, last, reading.value);
    if (error != std::errc() || end != last) return std::nullopt;
    return reading;
}

std::optional<std::int64_t> Truncated(const NumberReading& number) {
    if (number.exact) return number.exact;
    if (!std::isfinite(number.value)) return std::nullopt;
    const double whole = std::trunc(number.value);
    // 2^63 is exact as a double; every double below it in magnitude converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (whole < -kLimit || whole >= kLimit) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

std::string ShortestText(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return {};
    return std::string(buffer, end);
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return std::equal(
        text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
        [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// nlohmann's message without its id prefix and without the position it repeats, cut short and
// made printable.
std::string ReasonFrom(const std::string& message) {
    std::string_view reason = message;
    if (reason.starts_with("[json.exception.")) {
        if (const auto close = reason.find("] "); close != std::string_view::npos) {
            reason.remove_prefix(close + 2);
        }
    }
    if (reason.starts_with("parse error")) {
        if (const auto colon = reason.find(": "); colon != std::string_view::npos) {
            reason.remove_prefix(colon + 2);
        }
    }
    return engine::OneLine(reason, 200, engine::TextBytes::AsciiOnly);
}

// The failure's text for a fault at `offset` (bytes into `text`): the reason, then the line and
// column a reader of the text needs to find it, and the byte a program needs.
std::string Located(std::string_view text, std::size_t offset, std::string_view reason) {
    const std::string_view before = text.substr(0, offset);
    const auto line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const auto lineStart = before.rfind('\n');
    const std::size_t column =
        1 + (lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1);
    return std::string(reason) + " at line " + std::to_string(line) + ", column " +
           std::to_string(column) + " (byte " + std::to_string(offset) + ")";
}

// Hands nlohmann the text byte by byte while counting the bytes it has taken, so that a cap hit
// in the middle of the text can say where.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, std::size_t* taken) : at_(at), taken_(taken) {}

    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        ++*taken_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        return a.at_ == b.at_;
    }

  private:
    const char* at_;
    std::size_t* taken_;
};

}  // namespace

// The parser's side of the tree: receives nlohmann's events and builds the door's values.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    TreeBuilder(std::string_view text, const Limits& limits, const std::size_t& taken)
        : text_(text),
          maxDepth_(std::min(limits.maxDepth, kDeepestNesting)),
          maxValues_(limits.maxValues),
          taken_(taken) {}

    bool null() override { return Add(Scalar(nullptr)); }
    bool boolean(bool value) override { return Add(Scalar(value)); }
    bool number_integer(number_integer_t value) override {
        return Add(Scalar(Value::Number{static_cast<double>(value), value}));
    }
    bool number_unsigned(number_unsigned_t value) override {
        Value::Number number{static_cast<double>(value), std::nullopt};
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
            number.exact = static_cast<std::int64_t>(value);
        }
        return Add(Scalar(number));
    }
    bool number_float(number_float_t value, const string_t&) override {
        return Add(Scalar(Value::Number{value, std::nullopt}));
    }
    bool string(string_t& value) override { return Add(Scalar(std::move(value))); }
    bool binary(binary_t&) override { return Fail("binary value"); }

    bool start_object(std::size_t) override { return Open(std::vector<Member>{}); }
    bool key(string_t& name) override {
        open_.back().key = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(std::vector<Value>{}); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // nlohmann counts the bytes read up to and including the offending one.
        const std::size_t offset = std::min(position > 0 ? position - 1 : 0, text_.size());
        Record(offset, ReasonFrom(error.what()));
        return false;
    }

    engine::Result<Value> Finish(bool parsed) {
        if (!parsed && !error_) Record(taken_, "the reader stopped early");
        if (error_) return engine::Failure{std::move(*error_)};
        return std::move(root_);
    }

  private:
    struct OpenContainer {
        Value value;
        std::string key;  // an object's member name, waiting for its value
    };

    template <class Data>
    static Value Scalar(Data data) {
        Value value;
        value.data_ = std::move(data);
        return value;
    }

    bool Counted() {
        if (++values_ <= maxValues_) return true;
        return Fail("more than " + std::to_string(maxValues_) + " values");
    }

    bool Add(Value value) {
        if (!Counted()) return false;
        Attach(std::move(value));
        return true;
    }

    void Attach(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return;
        }
        auto& top = open_.back();
        if (auto* elements = std::get_if<std::vector<Value>>(&top.value.data_)) {
            elements->push_back(std::move(value));
        } else {
            std::get<std::vector<Member>>(top.value.data_)
                .push_back(Member{std::move(top.key), std::move(value)});
        }
    }

    template <class Data>
    bool Open(Data empty) {
        if (!Counted()) return false;
        if (open_.size() + 1 > maxDepth_) {
            return Fail("containers nested deeper than " + std::to_string(maxDepth_));
        }
        open_.push_back(OpenContainer{Scalar(std::move(empty)), {}});
        return true;
    }

    bool Close() {
        Value closed = std::move(open_.back().value);
        open_.pop_back();
        if (auto* members = std::get_if<std::vector<Member>>(&closed.data_)) {
            KeepLastOfEachName(*members);
        }
        Attach(std::move(closed));
        return true;
    }

    // A name given twice keeps its last value, at its last place.
    static void KeepLastOfEachName(std::vector<Member>& members) {
        if (members.size() < 2) return;
        std::unordered_set<std::string_view> seen;
        std::vector<bool> keep(members.size(), true);
        bool dropped = false;
        for (std::size_t i = members.size(); i-- > 0;) {
            if (!seen.insert(members[i].name).second) {
                keep[i] = false;
                dropped = true;
            }
        }
        if (!dropped) return;
        std::vector<Member> kept;
        kept.reserve(seen.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (keep[i]) kept.push_back(std::move(members[i]));
        }
        members = std::move(kept);
    }

    bool Fail(std::string_view reason) {
        // The byte that nlohmann took last is the one that tipped the cap.
        Record(taken_ > 0 ? taken_ - 1 : 0, reason);
        return false;
    }

    void Record(std::size_t offset, std::string_view reason) {
        error_ = Located(text_, offset, reason);
    }

    std::string_view text_;
    std::size_t maxDepth_;
    std::size_t maxValues_;
    const std::size_t& taken_;
    std::size_t values_ = 0;
    std::vector<OpenContainer> open_;
    Value root_;
    std::optional<std::string> error_;  // the failure's text, once reading has stopped at a fault
};

engine::Result<Value> Parse(std::string_view text, const Limits& limits) {
    if (text.size() > limits.maxBytes) {
        // Placed at the first byte beyond the cap: nothing after it is looked at.
        return engine::Failure{Located(text, limits.maxBytes,
                                       "text of " + std::to_string(text.size()) +
                                           " bytes, longer than the " +
                                           std::to_string(limits.maxBytes) + " allowed")};
    }
    // No JSON text holds a raw NUL byte, and the reader below would take one for the end of the
    // input, accepting whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return engine::Failure{Located(text, nul, "a NUL byte, which no JSON text holds")};
    }
    std::size_t taken = 0;
    TreeBuilder builder(text, limits, taken);
    const CountingIterator first(text.data(), &taken);
    const CountingIterator last(text.data() + text.size(), &taken);
    const bool parsed =
        nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
    return builder.Finish(parsed);
}

// ---- Values.

Value Value::EmptyObject() {
    Value value;
    value.data_ = std::vector<Member>{};
    return value;
}

Value::Kind Value::kind() const {
    switch (data_.index()) {
        case 1:
            return Kind::Null;
        case 2:
            return Kind::Boolean;
        case 3:
            return Kind::Number;
        case 4:
            return Kind::Text;
        case 5:
            return Kind::Array;
        case 6:
            return Kind::Object;
        default:
            return Kind::Absent;
    }
}

std::optional<std::string> Value::Text() const {
    if (const auto* text = std::get_if<std::string>(&data_)) return *text;
    if (const auto* number = std::get_if<Number>(&data_)) {
        return number->exact ? std::to_string(*number->exact) : ShortestText(number->value);
    }
    if (const auto* boolean = std::get_if<bool>(&data_)) {
        return std::string(*boolean ? "true" : "false");
    }
    return std::nullopt;
}

std::string Value::TextOr(std::string_view fallback) const {
    auto text = Text();
    return text ? std::move(*text) : std::string(fallback);
}

namespace {
// What a value reads as for the numeric reads; nothing when it reads as the fallback. The number
// type comes in as a parameter because it is private to Value.
template <class NumberType, class Data>
std::optional<NumberReading> AsNumber(const Data& data) {
    if (const auto* number = std::get_if<NumberType>(&data)) {
        return NumberReading{number->value, number->exact};
    }
    if (const auto* text = std::get_if<std::string>(&data)) return ReadNumberText(*text);
    if (const auto* boolean = std::get_if<bool>(&data)) {
        return NumberReading{*boolean ? 1.0 : 0.0, *boolean ? 1 : 0};
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::int64_t> Value::Long() const {
    const auto number = AsNumber<Number>(data_);
    if (!number) return std::nullopt;
    return Truncated(*number);
}

std::int64_t Value::LongOr(std::int64_t fallback) const {
    return Long().value_or(fallback);
}

std::int32_t Value::IntOr(std::int32_t fallback) const {
    const auto whole = Long();
    if (!whole || *whole < std::numeric_limits<std::int32_t>::min() ||
        *whole > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(*whole);
}

std::optional<double> Value::Double() const {
    const auto number = AsNumber<Number>(data_);
    if (!number) return std::nullopt;
    return number->value;
}

double Value::DoubleOr(double fallback) const {
    return Double().value_or(fallback);
}

std::optional<bool> Value::Bool() const {
    if (const auto* boolean = std::get_if<bool>(&data_)) return *boolean;
    if (const auto* text = std::get_if<std::string>(&data_)) {
        if (EqualsIgnoringCase(*text, "true")) return true;
        if (EqualsIgnoringCase(*text, "false")) return false;
    }
    const auto number = AsNumber<Number>(data_);
    if (!number) return std::nullopt;
    return number->value != 0.0;
}

bool Value::BoolOr(bool fallback) const {
    return Bool().value_or(fallback);
}

engine::OutsideValue Value::AsOutside() const {
    switch (kind()) {
        case Kind::Null:
            return engine::OutsideValue::Null();
        case Kind::Boolean:
            return engine::OutsideValue::Boolean(std::get<bool>(data_));
        case Kind::Number: {
            const auto& number = std::get<Number>(data_);
            return number.exact ? engine::OutsideValue::Integer(*number.exact)
                                : engine::OutsideValue::Number(number.value);
        }
        case Kind::Text:
            return engine::OutsideValue::Text(std::get<std::string>(data_));
        case Kind::Array:
            return engine::OutsideValue::List();
        case Kind::Object:
            return engine::OutsideValue::Object();
        case Kind::Absent:
            break;
    }
    return engine::OutsideValue::Missing();
}

std::size_t Value::size() const {
    if (const auto* elements = std::get_if<std::vector<Value>>(&data_)) return elements->size();
    if (const auto* members = std::get_if<std::vector<Member>>(&data_)) return members->size();
    return 0;
}

const Value* Value::Find(std::string_view name) const {
    const auto* members = std::get_if<std::vector<Member>>(&data_);
    if (!members) return nullptr;
    for (const auto& member : *members) {
        if (member.name == name) return &member.value;
    }
    return nullptr;
}

const Value& Value::operator[](std::string_view name) const {
    const Value* found = Find(name);
    return found ? *found : AbsentValue();
}

const Value& Value::operator[](std::size_t index) const {
    const auto* elements = std::get_if<std::vector<Value>>(&data_);
    if (!elements || index >= elements->size()) return AbsentValue();
    return (*elements)[index];
}

std::span<const Value> Value::elements() const {
    if (const auto* elements = std::get_if<std::vector<Value>>(&data_)) return *elements;
    return {};
}

std::span<const Member> Value::members() const {
    if (const auto* members = std::get_if<std::vector<Member>>(&data_)) return *members;
    return {};
}

}  // namespace json
