#pragma once
// The refund password the desk's setting asks for (parameter 128 of the desk): asked of the cashier
// by the receipts package "QN.Rate" (command 46) and checked there against the administrator's.
// Without the package no refund is made.

#include <QString>

struct TRefundPasswordAnswer {
    bool Given = false;
    QString Reason; // why not, for the cashier; empty when he cancelled
};

TRefundPasswordAnswer AskRefundPassword();
