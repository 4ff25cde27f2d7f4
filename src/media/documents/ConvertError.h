#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::DocumentConvert {

// The failure of every document conversion; what() is the sentence shown.
class ConvertError : public Error {
public:
    enum class Reason { unreadable, unsupported, needsApp, failed };

    // "Cannot read <name>."
    static ConvertError unreadable(const QString& name);
    // "<name> cannot be converted to <title>."
    static ConvertError unsupported(const QString& name, const QString& title);
    // "<name> needs <apps> installed (sudo apt install <package>)"
    static ConvertError needsApp(const QString& name, const QString& apps, const QString& package);
    // "<name>: <reason>", not localised (the reasons are the programs' own).
    static ConvertError failed(const QString& name, const QString& reason);

    Reason reason() const { return reason_; }

private:
    ConvertError(Reason reason, const QString& message) : Error(message), reason_(reason) {}
    Reason reason_;
};

} // namespace tarnwick::DocumentConvert
