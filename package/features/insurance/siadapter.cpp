/*
 * Gives the package one lazily made adapter to the "Qn.Insurance" component, discarded when the
 * host releases the package. Each Execute loads the component again through the host and keeps the
 * component's error text when the call fails. The two query helpers first check that the host
 * offers the component. They then call a fixed function number and parse the XML reply. Any
 * std::exception on the way becomes a null or zero answer.
 */
#include "package/features/insurance/siadapter.h"

#include "host/api/iqnextention.h"
#include "host/api/iqnxmldocument.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/memtable.h"

#include <memory>

namespace {
std::unique_ptr<TQNSIAdapter>& Instance() {
    static std::unique_ptr<TQNSIAdapter> adapter;
    return adapter;
}
} // namespace

// The first call after a release builds a fresh adapter, so parameters_ and lastError_ start over.
TQNSIAdapter& SIAdapter() {
    if (!Instance())
        Instance() = std::make_unique<TQNSIAdapter>();
    return *Instance();
}

void SIAdapterListener(int event) {
    if (event == qn::EventReleased)
        Instance().reset();
}

bool TQNSIAdapter::ComponentPresent() {
    // Only a successful read (1) whose trimmed value is "1" counts, so " 1 " is accepted and "2"
    // or an unread setting is not.
    QString value;
    return QnApplication().ReadConfig(QStringLiteral(".Insurance"), value) == 1 &&
           value.trimmed() == QLatin1String("1");
}

QnRef<IQNExtention> TQNSIAdapter::GetComponent() {
    lastError_.clear();
    QString error;
    QnRef<IQNExtention> component = QnApplication().LoadPackage(QStringLiteral("Qn.Insurance"), error);
    if (!component)
        throw EQnError(QStringLiteral("启动组件Qn.Insurance失败！"));
    return component;
}

// GetComponent has already emptied lastError_, so results 2 and 4 leave it empty. Only result 3
// fills it from the component.
int TQNSIAdapter::Execute(int function, int institution, QString& xml) {
    QnRef<IQNExtention> component = GetComponent();
    const int result = component->Execute(function, institution, xml);
    if (result == 1)
        lastError_.clear();
    else if (result == 3)
        component->GetLastError(lastError_);
    return result;
}

int TQNSIAdapter::DefaultInstitution(TMemTable* institutions) {
    if (!institutions || !institutions->Active() || institutions->IsEmpty())
        return 0;
    // A negative start marks "none seen yet". The strict < keeps the first row among equal ROWNRs.
    // Example: ROWNR 2 with IAA01 7, then ROWNR 1 with IAA01 4, gives 4. A lowest ROWNR of 0 or
    // below gives 0. The cursor ends past the last row.
    int best = -1;
    int institution = 0;
    for (institutions->First(); !institutions->Eof(); institutions->Next()) {
        const int order = institutions->FieldByName(QStringLiteral("ROWNR")).AsInteger();
        if (best < 0 || order < best) {
            best = order;
            institution = institutions->FieldByName(QStringLiteral("IAA01")).AsInteger();
        }
    }
    return best > 0 ? institution : 0;
}

TIAJ1Reader* TQNSIAdapter::GetInstitutionParameters(int institution) {
    try {
        if (!ComponentPresent())
            return nullptr;
        // Columns are defined once per adapter. Later calls only refill the rows.
        if (!parameters_.Defined())
            parameters_.DefineColumns();
        QString xml;
        const int result = Execute(100002, institution, xml);
        if (result != 1)
            return nullptr;
        QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
        bool loaded = false;
        doc->LoadXml(xml, loaded);
        if (!loaded)
            return nullptr;
        // The rows are refilled on every call, and the pointer returned is to the member. A caller
        // holding it therefore sees the next call's rows.
        parameters_.LoadFromXml(*doc);
        return &parameters_;
    } catch (const std::exception&) {
        return nullptr;
    }
}

int TQNSIAdapter::InstitutionCount() {
    try {
        if (!ComponentPresent())
            return 0;
        QString xml;
        if (Execute(100001, 0, xml) != 1)
            return 0;
        QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
        bool loaded = false;
        doc->LoadXml(xml, loaded);
        QnRef<IQNXMLNode> count;
        if (!loaded || !qn::Succeeded(doc->SelectNode(QStringLiteral("ROOT/COUNT"), count)) || !count)
            return 0;
        QString text;
        count->GetText(text);
        // Text that is not a number gives 0 through toInt, the same as a failure. Example: " 3 "
        // gives 3.
        return text.trimmed().toInt();
    } catch (const std::exception&) {
        return 0;
    }
}
