#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QList>
#include <QString>

#include <ostream>

namespace tarnwick::test {

// What a finding says, for comparing lists of them: its code, status and
// value and the one more text a test looks at (what it expects, its fix).
struct Said {
    QString code;
    Preflight::Status status;
    QString value;
    QString text;

    friend bool operator==(const Said&, const Said&) = default;
    friend void PrintTo(const Said& said, std::ostream* out)
    {
        *out << "{" << said.code.toStdString() << " " << int(said.status) << " \"" << said.value.toStdString()
             << "\" \"" << said.text.toStdString() << "\"}";
    }
};

// The items of `codePrefix` (all by default), each with its `text` member.
inline QList<Said> saidOf(const QList<Preflight::Item>& items, QString Preflight::Item::*text,
                          const QString& codePrefix = {})
{
    QList<Said> said;
    for (const Preflight::Item& item : items) {
        if (item.code.startsWith(codePrefix))
            said.append({item.code, item.status, item.value, item.*text});
    }
    return said;
}

} // namespace tarnwick::test
