#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>

namespace tarnwick {

// The parts of the header the user can hide; the hidden ones are kept as a
// list of raw values under `headerHidden`. `record` names the quick tool
// buttons and keeps its older stored word.
class HeaderElement : public RawValueMembers<HeaderElement> {
public:
    enum Value { sidebarButton, navigation, newFolderTrash, viewModes, filter, record, appearance };

    static constexpr std::array<Value, 7> allCases{sidebarButton, navigation, newFolderTrash, viewModes,
                                                   filter, record, appearance};

    constexpr HeaderElement(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString label() const;
    // What the element does and how to reach it without the element.
    QString help() const;

private:
    Value value_;
};

template <>
struct RawValueTable<HeaderElement> {
    static constexpr std::array<RawValue<HeaderElement>, 7> entries{{
        {HeaderElement::sidebarButton, "sidebarButton"},
        {HeaderElement::navigation, "navigation"},
        {HeaderElement::newFolderTrash, "newFolderTrash"},
        {HeaderElement::viewModes, "viewModes"},
        {HeaderElement::filter, "filter"},
        {HeaderElement::record, "record"},
        {HeaderElement::appearance, "appearance"},
    }};
};

inline size_t qHash(HeaderElement element, size_t seed = 0)
{
    return ::qHash(int(HeaderElement::Value(element)), seed);
}

} // namespace tarnwick
