#pragma once

#include "platform/Error.h"

#include <QString>

#include <optional>

// The one failure of the direct-transfer engine. Its message is a complete
// sentence for the user; the case and its values tell callers what happened.
namespace tarnwick::DirectTransfer {

class Failure : public Error {
public:
    enum class Case {
        protocolError, // detail: what the peer sent that the protocol does not allow
        badPath,       // detail: the received relative path that is not safe
        write,         // detail: why a received file could not be saved
        garbled,       // broken of all pieces failed their checks
        unreachable,   // detail, when there is one: why the connection failed
        closed,
        declined,
        cancelled,
        codeMismatch,
        expired,
    };

    static Failure protocolError(const QString& detail);
    static Failure badPath(const QString& path);
    static Failure write(const QString& detail);
    static Failure garbled(qint64 broken, qint64 all);
    static Failure unreachable(const std::optional<QString>& detail = std::nullopt);
    static Failure closed();
    static Failure declined();
    static Failure cancelled();
    static Failure codeMismatch();
    static Failure expired();

    Case kind() const { return kind_; }
    const std::optional<QString>& detail() const { return detail_; }
    qint64 broken() const { return broken_; }
    qint64 all() const { return all_; }

    bool operator==(const Failure& other) const
    {
        return kind_ == other.kind_ && detail_ == other.detail_ && broken_ == other.broken_
               && all_ == other.all_;
    }

private:
    Failure(Case kind, const QString& message, std::optional<QString> detail = std::nullopt,
            qint64 broken = 0, qint64 all = 0);

    Case kind_;
    std::optional<QString> detail_;
    qint64 broken_;
    qint64 all_;
};

} // namespace tarnwick::DirectTransfer
