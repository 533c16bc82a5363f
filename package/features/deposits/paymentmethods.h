#pragma once
// The payment methods of the deposit desk (script 4203 with the scene "04" and the cashier): each
// method's name (BBP02, what a deposit records), its kind (AAO01) and device flag (BBP09), and the
// default. The methods that need a device are resolved once: the bank-card terminal ("02"), the
// member card ("05"), paying for another patient ("05" with the flag), the scanned WeChat and
// Alipay codes ("09", "10") and their card forms ("12", "13").

#include "package/data/memtable.h"

#include <QString>
#include <QStringList>

class TPaymentMethods {
public:
    // Loads the cashier's methods; the terminal method resolves to none without a terminal.
    void Load(int empId, bool terminalAvailable);
    // The methods from rows given (the table's columns BBP02, AAO01, BBP09, ISDEF).
    void Resolve(bool terminalAvailable);

    TMemTable& Table() { return table_; }
    // The names the cashier may choose here: the kinds whose device steps are built.
    QStringList Offered() const;
    bool Has(const QString& name) const;
    QString KindOf(const QString& name) const;
    int FlagOf(const QString& name) const;
    // The host's default when given; else the row marked default, else the first offered.
    QString DefaultName(const QString& hostDefault) const;

    QString Terminal;      // "02": the first with the flag, else the first "02"
    QString MemberCard;    // "05" without the flag
    QString PayForAnother; // "05" with the flag
    QString WeChatScan;    // "09"
    QString AlipayScan;    // "10"
    QString WeChatCard;    // "12"
    QString AlipayCard;    // "13"

private:
    QString First(const QString& kind, int flag) const; // flag -1: any
    TMemTable table_;
};
