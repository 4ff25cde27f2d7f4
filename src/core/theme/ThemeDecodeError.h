#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick {

// A theme object that cannot be read. It names the key that failed and why
// ("bad colour" for a colour text that names no colour), so no partial
// theme is ever built from it.
class ThemeDecodeError : public Error {
public:
    ThemeDecodeError(QString key, QString description);

    const QString& key() const { return key_; }
    const QString& description() const { return description_; }

private:
    QString key_;
    QString description_;
};

} // namespace tarnwick
