/*
 * Loads the cashier's payment-method rows into one table and answers every question about them by
 * scanning rows for name (BBP02), kind (AAO01) and device flag (BBP09). Load must run first: it
 * fills the table, then Resolve stores the first matching name for each device kind in the public
 * fields. Offered then reads Terminal to hide any flagged "02" row that did not become the
 * terminal. Names are compared exactly, and a missing column reads as an empty value rather than
 * failing.
 */
#include "package/features/deposits/paymentmethods.h"

#include "package/db/coredm.h"

namespace {

// Kinds whose device steps this desk has: plain methods, cash, cheque, the terminal, bank
// transfers, the scanned codes, payment commands and member cards: every kind.
bool KindOffered(const QString& kind) {
    // Only a row with no kind at all is left out; any non-empty kind passes.
    return !kind.isEmpty();
}

// An absent column answers a null QVariant, which the callers read as an empty string or 0.
QVariant Cell(const TMemTable& table, int row, const QString& field) {
    const TMemField* found = table.FindField(field);
    return found ? table.RowValue(row, found->Index()) : QVariant();
}

} // namespace

void TPaymentMethods::Load(int empId, bool terminalAvailable) {
    RequireCoreDM().OpenScriptFmtToTable(table_, {QStringLiteral("04"), empId}, 4203, false, true, false);
    Resolve(terminalAvailable);
}

QString TPaymentMethods::First(const QString& kind, int flag) const {
    for (int i = 0; i < table_.RowCount(); ++i) {
        if (Cell(table_, i, QStringLiteral("AAO01")).toString() != kind)
            continue;
        // A negative flag matches any row of the kind; otherwise BBP09 must equal it exactly, so
        // First("05", 0) and First("05", 1) separate the member card from pay-for-another. The
        // first match in table order wins.
        if (flag < 0 || Cell(table_, i, QStringLiteral("BBP09")).toInt() == flag)
            return Cell(table_, i, QStringLiteral("BBP02")).toString();
    }
    return QString();
}

void TPaymentMethods::Resolve(bool terminalAvailable) {
    Terminal = First(QStringLiteral("02"), 1);
    if (Terminal.isEmpty())
        Terminal = First(QStringLiteral("02"), -1);
    // Cleared after the lookup, so that with no terminal Offered also drops every flagged "02"
    // row.
    if (!terminalAvailable)
        Terminal.clear();
    MemberCard = First(QStringLiteral("05"), 0);
    PayForAnother = First(QStringLiteral("05"), 1);
    WeChatScan = First(QStringLiteral("09"), 1);
    AlipayScan = First(QStringLiteral("10"), 1);
    WeChatCard = First(QStringLiteral("12"), 1);
    AlipayCard = First(QStringLiteral("13"), 1);
}

QStringList TPaymentMethods::Offered() const {
    QStringList names;
    for (int i = 0; i < table_.RowCount(); ++i) {
        // Example: flagged "02" rows A and B with a terminal resolve Terminal to A, so B is left
        // out while any unflagged "02" row stays.
        const QString name = Cell(table_, i, QStringLiteral("BBP02")).toString();
        const QString kind = Cell(table_, i, QStringLiteral("AAO01")).toString();
        // The terminal's own method needs the terminal; a transfer ("02" without it) does not.
        if (KindOffered(kind) && !(kind == QLatin1String("02") &&
                                   Cell(table_, i, QStringLiteral("BBP09")).toInt() == 1 && Terminal != name))
            names.append(name);
    }
    return names;
}

bool TPaymentMethods::Has(const QString& name) const {
    return Offered().contains(name);
}

QString TPaymentMethods::KindOf(const QString& name) const {
    for (int i = 0; i < table_.RowCount(); ++i)
        if (Cell(table_, i, QStringLiteral("BBP02")).toString() == name)
            return Cell(table_, i, QStringLiteral("AAO01")).toString();
    return QString();
}

int TPaymentMethods::FlagOf(const QString& name) const {
    for (int i = 0; i < table_.RowCount(); ++i)
        if (Cell(table_, i, QStringLiteral("BBP02")).toString() == name)
            return Cell(table_, i, QStringLiteral("BBP09")).toInt();
    // An unknown name reads as flag 0, the same as an unflagged method.
    return 0;
}

QString TPaymentMethods::DefaultName(const QString& hostDefault) const {
    const QStringList offered = Offered();
    // A non-empty host default is answered as given, before the offered list is consulted.
    if (!hostDefault.isEmpty())
        return hostDefault;
    for (int i = 0; i < table_.RowCount(); ++i) {
        const QString name = Cell(table_, i, QStringLiteral("BBP02")).toString();
        if (Cell(table_, i, QStringLiteral("ISDEF")).toInt() == 1 && offered.contains(name))
            return name;
    }
    return offered.isEmpty() ? QString() : offered.first();
}
