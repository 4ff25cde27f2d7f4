#pragma once

#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConvert.h"

#include <QByteArray>
#include <QList>
#include <QString>

// sfnt collections ("ttcf") taken apart into their member fonts. Any thread.
namespace tarnwick::FontConvert {

// The members in header order, each with its own copy of every table its
// directory lists, in directory order (a table two members share is copied
// into both). Throws ConvertError::unreadable (`name`) for any count or
// bound that fails; nothing partial.
QList<Font> splitCollection(const QByteArray& bytes, const QString& name);

} // namespace tarnwick::FontConvert
