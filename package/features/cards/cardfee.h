#pragma once
// The visit card's fee as the fee catalogue prices it (script 1444, first row): the fee item and
// its price. No row: no item and nothing to charge.

#include "common/money.h"

struct TCardFee {
    int FeeItem = 0; // BBY01
    qn::Money Price; // BBY25
};

TCardFee ReadCardFee();
