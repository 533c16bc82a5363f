#pragma once
// The host's grid-settings service (IQNGridConfig): grid layouts stored in the database per
// module, window class, grid and logged-in user, and the layout editor the package opens. Each
// service object handed out keeps the key it was opened with.

#include "host/api/iqngridconfig.h"
#include "host/api/qnobject.h"
#include "host/api/qnpackage.h"

#include <functional>
#include <memory>
#include <optional>

namespace qnhost {

class HostSession;

// Shows a layout to the user; answers the edited layout, or nothing when the user cancelled.
using GridLayoutEditor = std::function<std::optional<QString>(const QString& layoutXml, quintptr owner)>;

// The editor dialog: the columns with their captions, a visible check box and a width, moved up
// and down in their order.
std::optional<QString> EditGridLayoutInDialog(const QString& layoutXml, quintptr owner);

class GridConfig final : public QnObject<IQNGridConfig> {
public:
    explicit GridConfig(std::shared_ptr<HostSession> session,
                        GridLayoutEditor editor = EditGridLayoutInDialog);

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
    qn::HResult Guard(const std::function<void()>& work) noexcept;
    void CheckOpen() const;
    QVariantList Key() const;
    std::optional<QString> Stored();
    void Store(const QString& xml);

    std::shared_ptr<HostSession> session_;
    GridLayoutEditor editor_;
    QString module_, windowClass_, gridName_;
    bool open_ = false;
    QString lastError_;
};

// Hands out a new GridConfig for each request.
class GridConfigProvider final : public QnPackage {
public:
    explicit GridConfigProvider(std::shared_ptr<HostSession> session)
        : QnPackage(QStringLiteral("IQNGridConfig")), session_(std::move(session)) {}

    int Execute(int cmd, int param, QString& data) noexcept override;
    int QueryService(QnRef<IQNUnknown>& service, int param, const QString& name) noexcept override;

private:
    std::shared_ptr<HostSession> session_;
};

} // namespace qnhost
