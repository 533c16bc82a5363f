#pragma once
// The package's way to the insurance component "Qn.Insurance": a host package driven by function
// numbers with an institution and an XML text it may replace. Results: 1 done, 2 cancelled by the
// component, 3 failed (the component's text in LastError), 4 the card belongs to another
// institution. Present when the host says so (".Insurance" = 1: the component's file on the
// original platform, a setting of the administrator's here); absent, every insurance feature is
// off.

#include "host/api/qnref.h"
#include "package/features/insurance/iaj1reader.h"

#include <QString>

class IQNExtention;
class TMemTable;

class TQNSIAdapter {
public:
    // Whether the host offers the component.
    bool ComponentPresent();
    // The component; raises "启动组件Qn.Insurance失败！" when the host gives none.
    QnRef<IQNExtention> GetComponent();
    int Execute(int function, int institution, QString& xml);
    // The first institution by ROWNR when its ROWNR is above 0; else 0.
    static int DefaultInstitution(TMemTable* institutions);
    // The institution's parameters (function 100002); none when the component is missing or the
    // call fails (its text in LastError on result 3).
    TIAJ1Reader* GetInstitutionParameters(int institution);
    // The number of institutions (function 100001, "ROOT/COUNT"); 0 when anything fails.
    int InstitutionCount();
    const QString& LastError() const { return lastError_; }

private:
    TIAJ1Reader parameters_;
    QString lastError_;
};

TQNSIAdapter& SIAdapter();
void SIAdapterListener(int event);
