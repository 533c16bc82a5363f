#pragma once
// The host's report service "Qn.Print": report definitions kept by report code, filled with the
// caller's variables and the report's own data, printed, previewed or opened for design.

#include "host/api/qnunknown.h"

#include <QString>
#include <QStringList>

class IQNReport : public IQNUnknown {
public:
    static inline const QUuid IID{"{8E516F06-7594-4967-8ED8-C2975725E80E}"};

    // Forgets the loaded report and the variables.
    virtual qn::HResult Reset() noexcept = 0;
    // ".CheckUser" answers 1 when the logged-in user may design reports; "SetVars " followed by
    // name=value lines sets the variables; ".EnabledPrint n" allows printing from a preview.
    virtual qn::HResult SendCommand(const QString& text, int& answer) noexcept = 0;
    // Takes the report code, the variables (name=value lines) and extra data; ok false with the
    // reason as last error when there is no report of that code.
    virtual qn::HResult Load(const QString& reportCode, const QString& variables, const QStringList& data,
                             bool& ok) noexcept = 0;
    // The report of that id (0: the code's default); answer 0 on failure, the reason as last error.
    virtual qn::HResult Print(int reportId, bool withDialog, int& answer) noexcept = 0;
    virtual qn::HResult Preview(int reportId, bool enablePrint, bool modal, int& answer) noexcept = 0;
    virtual qn::HResult Design(int reportId, int& answer) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
