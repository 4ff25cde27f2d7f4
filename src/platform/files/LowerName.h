#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace tarnwick {

// A file name in lower case, as QString::toLower() gives it, for the tests
// of its extension or suffix that run for every file of a big selection: a
// name of plain ASCII (nearly every one) is lower-cased into the object's
// own room instead of into new strings. Its views and strings are valid
// while it lives, so it is neither copied nor moved.
class LowerName {
public:
    explicit LowerName(QStringView name);
    LowerName(const LowerName&) = delete;
    LowerName& operator=(const LowerName&) = delete;

    QStringView text() const { return text_; }
    // pathExtension of the lower-cased name, which is the name's own
    // extension lower-cased, as a string over the room that a set of
    // strings can look up.
    QString extension() const;

private:
    QVarLengthArray<char16_t, 256> ascii_;
    QString other_;
    QStringView text_;
};

} // namespace tarnwick
