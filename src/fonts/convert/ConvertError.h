#pragma once

#include "platform/Error.h"

#include <QString>

// The font converter's one failure. Its message is the user's sentence;
// every case names the source file (its last path component).
namespace tarnwick::FontConvert {

class ConvertError : public Error {
public:
    enum class Kind {
        unreadable,  // not readable, or not a font the converter understands
        collection,  // a collection where collections are not split
        same,        // already in the target format
        failed,      // a step failed after the file was recognised
    };

    // "<name> is not a readable font." (localised)
    static ConvertError unreadable(const QString& name);
    // "<name> is a font collection — not supported yet." (localised)
    static ConvertError collection(const QString& name);
    // "<name> is already <label>." (localised)
    static ConvertError same(const QString& name, const QString& label);
    // "<name>: <message>", composed as it is.
    static ConvertError failed(const QString& name, const QString& message);

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    // The label of `same`, the message of `failed`; empty otherwise.
    const QString& detail() const { return detail_; }

private:
    ConvertError(Kind kind, const QString& name, const QString& detail, const QString& sentence);

    Kind kind_;
    QString name_;
    QString detail_;
};

} // namespace tarnwick::FontConvert
