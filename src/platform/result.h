/*
 * Carries the outcome of an operation back to its caller without exceptions: Result when success
 * brings a value, Status when it does not. Callers test the object first and then read the value
 * or the message.
 */
#pragma once
// A value or an error message: how fallible platform operations answer.
#include <QString>

#include <optional>
#include <utility>

namespace selvano {

template <class T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(QString message)
    {
        // With no value stored, ok() is false even when the message is empty.
        Result r;
        r.m_error = std::move(message);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }
    // Call this and the operators below only after ok(): nothing here checks that a value is
    // present.
    T& value() { return *m_value; }
    const T& value() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_error;
};

// The outcome of an operation without a value.
struct Status {
    bool ok = true;
    QString error;
    static Status success() { return {}; }
    static Status failure(QString message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

} // namespace selvano
