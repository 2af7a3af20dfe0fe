/*
 * Builds the table that EnumNames searches for ElementType, pairing the values from 0 to
 * kElementTypeCount - 1 with their ElementTypeName.
 */
#include "MainGame/Scripts/Utils/ElementTypeNames.h"

#include <array>

std::span<const EnumEntry<ElementType>> EnumTable<ElementType>::Entries() {
    // Built once, on the first call; it must be static because the returned span points into it.
    static const auto entries = [] {
        std::array<EnumEntry<ElementType>, kElementTypeCount> table{};
        for (int32_t i = 0; i < kElementTypeCount; ++i) {
            const auto type = static_cast<ElementType>(i);
            table[size_t(i)] = {type, ElementTypeName(type)};
        }
        return table;
    }();
    return entries;
}
