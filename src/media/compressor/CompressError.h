#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::Compressor {

// Why a reduction gave no lighter copy; the message names the file.
class CompressError : public Error {
public:
    enum class Reason { unreadable, failed, notSmaller, needsResolution, lockedLossless, cancelled };

    // "Cannot read <name>."
    static CompressError unreadable(const QString& name);
    // "<name>: <reason>", the reason a sentence of its own.
    static CompressError failed(const QString& name, const QString& reason);
    // "<name> cannot be made smaller without losing too much."
    static CompressError notSmaller(const QString& name);
    // "<name> is lossless — only Resolution can make it smaller."
    static CompressError needsResolution(const QString& name);
    // A lossless picture that Lock resolution keeps at full size.
    static CompressError lockedLossless(const QString& name);
    static CompressError cancelled();

    Reason reason() const { return reason_; }

private:
    CompressError(Reason reason, const QString& message) : Error(message), reason_(reason) {}
    Reason reason_;
};

} // namespace tarnwick::Compressor
