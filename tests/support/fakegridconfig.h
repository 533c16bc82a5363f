#pragma once
// A grid-settings service for tests: layouts kept in memory by "module|window class|grid", the
// editor's answers queued by the test, and the requests recorded.

#include "host/api/iqngridconfig.h"
#include "host/api/qnobject.h"
#include "tests/support/fakehost.h"

#include <QMap>
#include <QQueue>
#include <QSet>
#include <QStringList>

namespace fakehost {

struct GridEditAnswer {
    bool Confirmed = true;
    // Stored when confirmed; empty stores the layout the package handed in.
    QString Layout;
};

class FakeGridConfig final : public QnObject<IQNGridConfig> {
public:
    QMap<QString, QString> Layouts;
    QQueue<GridEditAnswer> EditAnswers; // cancelled when empty
    QSet<QString> FailingCalls;         // "Open", "Edit", "GetLayout", "SaveLayout", "Delete"
    QStringList Opened;                 // keys in the order opened
    QStringList EditedLayouts;          // what Edit was given
    QStringList Deleted;

    QString Key() const { return key_; }

    qn::HResult GetVersion(double& version) noexcept override;
    qn::HResult GetName(QString& name) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;
    qn::HResult Open(const QString& module, const QString& windowClass,
                     const QString& gridName) noexcept override;
    qn::HResult Edit(const QString& layoutXml, quintptr hwnd, bool& confirmed) noexcept override;
    qn::HResult HasLayout(bool& has) noexcept override;
    qn::HResult GetLayout(QString& xml) noexcept override;
    qn::HResult SaveLayout(const QString& xml) noexcept override;
    qn::HResult Delete() noexcept override;

private:
    bool Fails(const QString& call);

    QString key_;
    QString lastError_;
};

// Puts a fresh stand-in on the host's providers under "IQNGridConfig" and answers it.
QnRef<FakeGridConfig> RegisterGridConfig(HostState& state);

} // namespace fakehost
