#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

// One table of a workbook or text file as the texts a person reads in its
// cells, and the failure of reading or converting one.
namespace tarnwick::SpreadsheetConvert {

// Entry i of `rows` is the sheet's row i + 1, entry j of a row its column
// j + 1. A row runs up to its last cell with text (empty texts between), a
// row without text is empty, and the rows run up to the last with text.
struct Sheet {
    QString name;
    QList<QStringList> rows;

    bool operator==(const Sheet&) const = default;
};

class Failure : public Error {
public:
    enum class Kind { unreadable, empty };

    // "<name>: <reason>", joined as given; `name` is the file's name with
    // its extension, `reason` a lower-case sentence with its full stop.
    static Failure unreadable(const QString& name, const QString& reason);
    // The same with the system's words for an error number as the reason.
    static Failure unreadable(const QString& name, int errorNumber);
    // "<name>: the table is empty."
    static Failure empty(const QString& name);

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    // Empty for `empty`.
    const QString& reason() const { return reason_; }

private:
    Failure(Kind kind, const QString& name, const QString& reason, const QString& message);

    Kind kind_;
    QString name_;
    QString reason_;
};

} // namespace tarnwick::SpreadsheetConvert
