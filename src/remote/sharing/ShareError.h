#pragma once

#include "platform/Error.h"

#include <QString>

// The failures of the share service, each with its sentence for the share
// shelf (localised when made).
namespace tarnwick::ShareService {

class ShareError : public Error {
public:
    enum class Kind { copyFailed, packFailed, missing, noDrive, syncTimedOut, cancelled };

    static ShareError copyFailed(const QString& detail);
    static ShareError packFailed(const QString& detail);
    // `names` is the text of nameList.
    static ShareError missing(const QString& names);
    static ShareError noDrive();
    static ShareError syncTimedOut();
    static ShareError cancelled();

    Kind kind() const { return kind_; }
    // The detail or the names the sentence was made with; empty for the
    // kinds without one.
    const QString& detail() const { return detail_; }

private:
    ShareError(Kind kind, const QString& detail, const QString& message)
        : Error(message), kind_(kind), detail_(detail) {}

    Kind kind_;
    QString detail_;
};

} // namespace tarnwick::ShareService
