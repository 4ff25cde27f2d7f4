/*
 * Builds the log's session line from four values, which thisRunHeader takes from the application,
 * the build and the system.
 */
#include "remote/transfers/RunHeader.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace tarnwick::DirectTransfer {

namespace {

QString orUnknown(const QString& value)
{
    // Blanks count as missing, but a present value keeps its surrounding spaces.
    return value.trimmed().isEmpty() ? QStringLiteral("?") : value;
}

} // namespace

QString runHeader(const QString& version, const QString& build, const QString& processor, const QString& system)
{
    // One arg call fills all four places, so a "%2" inside a value stays as it is.
    return QStringLiteral("— new session — Tarnwick %1 (%2), %3, %4")
        .arg(orUnknown(version), orUnknown(build), orUnknown(processor), orUnknown(system));
}

QString thisRunHeader()
{
    return runHeader(QCoreApplication::applicationVersion(), QStringLiteral(TARNWICK_BUILD),
                     QSysInfo::currentCpuArchitecture(), QSysInfo::prettyProductName());
}

} // namespace tarnwick::DirectTransfer
