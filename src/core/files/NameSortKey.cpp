#include "core/files/NameSortKey.h"

#include "platform/text/LocalizedStandardCompare.h"

namespace tarnwick {

NameSortKey NameSortKey::of(const QString& name)
{
    NameSortKey made;
    if (std::optional<QByteArray> key = localizedStandardSortKey(name)) {
        made.name_ = name;
        made.key_ = std::move(*key);
        made.made_ = true;
    }
    return made;
}

const QByteArray* NameSortKey::keyFor(const QString& name) const
{
    return made_ && name_ == name ? &key_ : nullptr;
}

} // namespace tarnwick
