#pragma once

#include "platform/Error.h"

#include <QObject>

namespace tarnwick {

// Lets whoever started a network request stop it: `cancel()` ends every
// request that was given this object and has not finished yet, and each ends
// with `RequestCancelled`, never with a failure of its service. Lives on the
// thread of the requests it stops.
class RequestCancel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCancelled() const { return cancelled_; }
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool cancelled_ = false;
};

// A request ended because its caller cancelled it. Callers end quietly.
class RequestCancelled : public Error {
public:
    RequestCancelled();
};

} // namespace tarnwick
