#pragma once

#include <QString>
#include <stdexcept>

namespace platform::net {

// A failed network exchange; the text says what failed, in the peer's or the library's words.
class NetError : public std::runtime_error {
public:
    explicit NetError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace platform::net
