/*
 * Reads checked values out of JSON input and reports the first problem as a text that says where
 * it is. ReadMembers walks an object and hands each member to the reader registered under its
 * name, and the Into functions make such readers for ranges, shares and numbers. ParseFile
 * supplies the document to start from. The place in the input travels down as text, growing by one
 * member at each level.
 */
#include "app/simulate/input_fields.h"

#include "engine/data_file.h"
#include "engine/outside_number.h"

namespace simulate {

// Nests when called on its own result: the member us within countries of mix.json reads mix.json:
// "countries": "us".
std::string Where(std::string_view where, std::string_view member) {
    return std::string(where) + ": \"" + std::string(member) + "\"";
}

engine::Result<Range> ReadRange(const json::Value& value, double lowest, double highest,
                                std::string_view where) {
    const engine::NumberRange<double> range{lowest, highest};
    // A plain number stands for a range of no width, so 5 gives 5 to 5.
    if (value.IsNumber()) {
        auto one = value.NumberIn(range, where);
        if (!one) return engine::Failure{one.error()};
        return Range{*one, *one};
    }
    if (!value.IsArray() || value.size() != 2) {
        return engine::Failure{std::string(where) + " must be [low, high] or a number, not " +
                               value.AsOutside().Shown()};
    }
    auto low = value[0].NumberIn(range, std::string(where) + "[0]");
    if (!low) return engine::Failure{low.error()};
    auto high = value[1].NumberIn(range, std::string(where) + "[1]");
    if (!high) return engine::Failure{high.error()};
    // Equal ends are allowed. Both have already been held to the bounds, each under its own index.
    if (*high < *low) {
        return engine::Failure{std::string(where) + " must not end below its start (" +
                               engine::ShowNumber(*low) + " to " + engine::ShowNumber(*high) + ")"};
    }
    return Range{*low, *high};
}

engine::Result<double> ReadShare(const json::Value& value, std::string_view where) {
    return value.NumberIn(engine::NumberRange<double>{0.0, 1.0}, where);
}

// Members are read in the object's order up to the first failure, and by then earlier readers have
// already written their targets. An absent member is no failure: its target keeps the value it
// had, so callers must test for what they require.
engine::Status ReadMembers(const json::Value& object, std::string_view where,
                           const std::map<std::string, MemberReader, std::less<>>& readers) {
    if (!object.IsObject()) {
        return engine::Failure{std::string(where) + " must be an object, not " +
                               object.AsOutside().Shown()};
    }
    for (const json::Member& member : object.members()) {
        const auto reader = readers.find(member.name);
        if (reader == readers.end()) {
            return engine::Failure{std::string(where) + ": unknown member " +
                                   engine::QuoteOutsideText(member.name)};
        }
        if (engine::Status read = reader->second(member.value, Where(where, member.name)); !read) {
            return read;
        }
    }
    return {};
}

// The reader keeps a reference to the target, which must outlive it. The target is written only
// after the whole range has passed, so a refused value leaves it unchanged.
MemberReader IntoRange(Range& into, double lowest, double highest) {
    return [&into, lowest, highest](const json::Value& value, const std::string& where) {
        auto range = ReadRange(value, lowest, highest, where);
        if (!range) return engine::Status(engine::Failure{range.error()});
        into = *range;
        return engine::Status();
    };
}

MemberReader IntoShare(double& into) {
    return [&into](const json::Value& value, const std::string& where) {
        auto share = ReadShare(value, where);
        if (!share) return engine::Status(engine::Failure{share.error()});
        into = *share;
        return engine::Status();
    };
}

MemberReader IntoNumber(double& into, double lowest, double highest) {
    return [&into, lowest, highest](const json::Value& value, const std::string& where) {
        auto number = value.NumberIn(engine::NumberRange<double>{lowest, highest}, where);
        if (!number) return engine::Status(engine::Failure{number.error()});
        into = *number;
        return engine::Status();
    };
}

engine::Result<json::Value> ParseFile(const std::filesystem::path& file, std::size_t maxBytes) {
    auto text = engine::ReadCapped(file, maxBytes);
    if (!text) return engine::Failure{file.string() + ": " + text.error()};
    json::Limits limits;
    // The parser gets the same cap as the file reading, so that its own default limit does not
    // decide which sizes are accepted.
    limits.maxBytes = maxBytes;
    auto parsed = json::Parse(*text, limits);
    if (!parsed) return engine::Failure{file.string() + ": " + parsed.error()};
    return std::move(parsed).value();
}

}  // namespace simulate
