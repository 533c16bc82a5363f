#pragma once
// The simulated insurance centre, offered to the package as the component "Qn.Insurance" when
// the administrator enables it ([Insurance] Enabled=1). The real component talks to a region's
// insurance centre; this one answers from a data file the administrator keeps (institutions
// with their parameters, insured persons), for training and demos. Tests queue answers and read
// the requests it received.
//
// Functions: 100001 number of institutions ("ROOT/COUNT"); 100002 the institution's parameters
// ("/Root/IAJ1"); 100210 the insured person of "/Root/IAR1"@IAK05 or "/Root/PersonInfo"@IDNumber
// (4 with the person's institution when it is another); 100601 admission registered (IAR32 1,
// a registration number in IAR25); 100603 admission cancelled (IAR32 2).

#include "host/api/qnpackage.h"

#include <QJsonObject>
#include <QList>
#include <QQueue>
#include <QString>

namespace qnhost {

class InsuranceCentre final : public QnPackage {
public:
    struct Request {
        int function = 0;
        int institution = 0;
        QString xml;
    };

    // dataFile: the administrator's JSON file; an empty or missing one has no institutions.
    explicit InsuranceCentre(const QString& dataFile = QString());
    // The data itself (tests, demos).
    void SetData(const QJsonObject& data) { data_ = data; }
    // The next call answers this result and text whatever it asks.
    void QueueAnswer(int result, const QString& xml) { answers_.enqueue({result, 0, xml}); }
    const QList<Request>& Requests() const { return requests_; }

    int Execute(int cmd, int param, QString& data) noexcept override;

private:
    int Answer(int function, int institution, QString& xml);
    int Failed(const QString& reason);

    QJsonObject data_;
    QQueue<Request> answers_;
    QList<Request> requests_;
    int registrations_ = 0;
};

} // namespace qnhost
