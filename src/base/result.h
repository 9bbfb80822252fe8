#pragma once

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

#include "base/game_error.h"

namespace orvane {

// What an operation came to: its value, or the GameError that says why there is none. Expected
// outcomes (a file that is not there, a stop request, a short header) travel as values of this
// kind; exceptions are left to real faults. Shaped like std::expected, which this compiler's
// library does not have yet: has_value(), value() (which throws the error when there is none),
// operator* and -> (only on a value), error() (only on an error), value_or().
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(GameError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        ThrowIfError();
        return std::get<0>(state_);
    }
    const T& value() const& {
        ThrowIfError();
        return std::get<0>(state_);
    }
    T&& value() && {
        ThrowIfError();
        return std::get<0>(std::move(state_));
    }
    template <typename U>
    T value_or(U&& fallback) const& {
        return has_value() ? std::get<0>(state_) : static_cast<T>(std::forward<U>(fallback));
    }
    template <typename U>
    T value_or(U&& fallback) && {
        return has_value() ? std::get<0>(std::move(state_))
                           : static_cast<T>(std::forward<U>(fallback));
    }

    T& operator*() & { return *std::get_if<0>(&state_); }
    const T& operator*() const& { return *std::get_if<0>(&state_); }
    T* operator->() { return std::get_if<0>(&state_); }
    const T* operator->() const { return std::get_if<0>(&state_); }

    const GameError& error() const& {
        assert(!has_value());
        return *std::get_if<1>(&state_);
    }

private:
    void ThrowIfError() const {
        if (const GameError* failure = std::get_if<1>(&state_)) throw *failure;
    }

    std::variant<T, GameError> state_;
};

// An operation that gives nothing back but may fail: success by default.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(GameError error) : error_(std::move(error)) {}

    bool has_value() const { return !error_.has_value(); }
    explicit operator bool() const { return has_value(); }
    void value() const {
        if (error_) throw *error_;
    }
    const GameError& error() const {
        assert(error_.has_value());
        return *error_;
    }

private:
    std::optional<GameError> error_;
};

}  // namespace orvane
