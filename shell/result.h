#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tolvane {

/// A failure with a text for the user or the log.
struct Failure {
    std::string message;
};

/// A value or the failure that prevented it; factories return this instead of throwing.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    [[nodiscard]] const std::string& error() const { return std::get<Failure>(state_).message; }

private:
    std::variant<T, Failure> state_;
};

/// The outcome of a step that yields nothing but may fail.
using Status = Result<std::monostate>;
inline Status success() { return Status(std::monostate{}); }

}  // namespace tolvane
