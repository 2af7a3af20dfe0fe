/*
 * Cell states, numbered from 0 so each fits StoredCell's one-byte code.
 */
#pragma once

#include <cstdint>

enum class SubstanceState : int32_t {
    Solid = 0,
    Liquid = 1,
    Gas = 2,
    Powder = 3,
    space = 4,
};
