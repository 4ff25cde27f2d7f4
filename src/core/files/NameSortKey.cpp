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
    // The item's name shares the text the key was made from: comparing where
    // the two point spares comparing every character of every name.
    const bool same = (name_.constData() == name.constData() && name_.size() == name.size())
        || name_ == name;
    return made_ && same ? &key_ : nullptr;
}

} // namespace tarnwick
