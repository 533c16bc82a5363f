#pragma once
// The window of a device simulator that lists what could be placed on the device (cards, codes)
// and lets the operator pick one: a note above, a table of rows, a button to place the row.

#include <QList>
#include <QStringList>

namespace qnhost {

struct SimulatorChoice {
    QString title; // the window's caption
    QString note;  // what the operator reads above the table
    QStringList headers;
    QList<QStringList> rows;
    QString placeText; // the accepting button ("放卡(&P)")
};

// The picked row's index; -1 when the operator cancels or there is nothing to pick.
int PickSimulatorRow(const SimulatorChoice& choice);

} // namespace qnhost
