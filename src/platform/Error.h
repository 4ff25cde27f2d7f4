#pragma once

#include <QString>

#include <stdexcept>

namespace tarnwick {

// The root of every failure the system throws. The message is the complete
// sentence shown to the user, so it is already localised when thrown; each
// component derives its own type so callers can tell failures apart.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace tarnwick
