#pragma once

#include <QString>

#include <initializer_list>

namespace tarnwick {

// The text looked up like localized(), then its "%@" placeholders filled
// with the values in order; a value holding "%@" is not filled again.
QString localizedFilled(const QString& text, std::initializer_list<QString> values);

} // namespace tarnwick
