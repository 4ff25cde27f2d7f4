#include "core/panes/TabColor.h"

#include "platform/RawValues.h"

namespace tarnwick {
namespace {

constexpr RawValues<TabColor::Value, 5> kRawValues{{"none", "red", "blue", "orange", "gray"}};

} // namespace

std::optional<TabColor> TabColor::fromRawValue(QStringView rawValue)
{
    return kRawValues.value(rawValue);
}

QString TabColor::rawValue() const
{
    return kRawValues.text(value_);
}

} // namespace tarnwick
