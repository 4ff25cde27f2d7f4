#include "checks/brand/BrandGuide.h"

#include <QUuid>

#include <chrono>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandGuide::BrandGuide(QString id, QString name) : id(std::move(id)), name(std::move(name)), updated(now()) {}

QString BrandGuide::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

double BrandGuide::now()
{
    // Microseconds: two saves in a row must still sort apart, and a double
    // holds them exactly for the next quarter of a million years.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return double(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) / 1e6;
}

QString BrandGuide::Typeface::identity() const
{
    return role + u'·' + family;
}

} // namespace tarnwick
