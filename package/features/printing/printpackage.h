#pragma once
// The package's way to the host's report service "Qn.Print": variables, the report's data, print,
// preview and design, and the report formats of a report code (script 1485). One per process.

#include "host/api/iqnreport.h"
#include "host/api/qnref.h"

#include <QList>
#include <QString>
#include <QStringList>

// A report format of a report code, as the format list shows it.
struct TReportFormat {
    int Id = 0;
    QString Name;
};

class TPrintPackage {
public:
    // Holds the service's report object, or resets the one held. Raises "打印接口Qn.Print访问失败."
    // (with the host's reason) when the service is not there.
    void Connect();
    // Connect, then variables and data emptied; with checkUser whether the user may design.
    bool Reset(bool checkUser);
    void SetVar(const QString& name, const QString& value);
    // Hands the report code with the variables to the service; raises its reason on failure.
    void LoadData(const QString& reportCode);
    bool PrintReport(int reportId, bool withDialog, bool enabledPrint);
    bool PreviewReport(int reportId, bool flag1, bool flag2);
    void DesignReport(int reportId, bool enabledPrint);

    // The formats of the report code; defaultId the last one marked default (0 when none).
    static QList<TReportFormat> ReportFormats(const QString& reportCode, int& defaultId);

private:
    int Command(const QString& text);
    QString VariableText() const;
    [[noreturn]] void Fail();

    QnRef<IQNReport> report_;
    QStringList variables_;
    QStringList data_;
};

// The print package of the running package, made on first use; freed with the package.
TPrintPackage& PrintPackage();
void PrintPackageListener(int event);

// The front page of a stay ("HIS.S.0000099" with the variable VAE01), on the report format given
// (0: the default).
void PrintFrontPage(int visitId, int reportId);
// The coded front page the records office completes ("病案首页(编目)" among the front page's
// formats; the default format when an administrator removed it). False when nothing was printed.
bool PrintCodedFrontPage(int visitId);
