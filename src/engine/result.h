#pragma once
// The one shape in which a call that can fail gives its answer: a value, or the text of its
// failure. Every fallible door of the system and of the hosts returns one, so that callers read
// failures one way:
//
//   const engine::Result<Options> parsed = ParseOptions(arguments);
//   if (!parsed) return Refuse(parsed.error());
//   Use(*parsed);
//
// Contract:
// - A result holds a value (it tests true) or a failure (it tests false): never both, never
//   neither. Status is the result of a call that gives nothing back but may fail; a Status made
//   with no argument is a success.
// - The value (value(), *, ->) is valid only while the result tests true. Reading it from a
//   failure is the caller's mistake: it throws std::bad_variant_access instead of reading what
//   is not there.
// - error() is empty exactly while the result holds a value. A failure's text is one line, fit
//   for the log and for the player: what could not be done and why, in the called code's terms
//   and without a closing full stop, so that a caller can put its own context in front
//   ("Playing without sound: " + error()). A failure made with an empty text reads
//   "failed without saying why" instead, so that a failure never looks like a success.
// - A failure is made from engine::Failure{"text"}, which converts to a result of any type.
// - Results are [[nodiscard]]: a failure dropped unread is a bug.

#include <string>
#include <utility>
#include <variant>

namespace engine {

// What a fallible call returns when it fails; converts to Result<T> and Status.
struct Failure {
    std::string error;
};

namespace result_detail {

inline std::string Reason(std::string error) {
    return error.empty() ? std::string("failed without saying why") : std::move(error);
}

inline const std::string& NoError() {
    static const std::string empty;
    return empty;
}

}  // namespace result_detail

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure)
        : state_(std::in_place_index<1>, result_detail::Reason(std::move(failure.error))) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Valid only while ok(); see the contract above.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Empty while ok(); otherwise what failed and why.
    const std::string& error() const {
        return ok() ? result_detail::NoError() : std::get<1>(state_);
    }

  private:
    // By index, so that a result whose value is itself a text keeps the two apart.
    std::variant<T, std::string> state_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : error_(result_detail::Reason(std::move(failure.error))) {}

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }

    // Empty while ok(); otherwise what failed and why.
    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

// The result of a call that gives nothing back but may fail.
using Status = Result<void>;

}  // namespace engine
