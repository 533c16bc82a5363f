#pragma once
// A parameter list of the host's own, filled by the package (the look-up window's lists A and B).

#include "host/api/iqnparamlist.h"
#include "host/api/qnobject.h"

#include <QVariantList>

namespace qnhost {

class ParamList final : public QnObject<IQNParamList> {
public:
    qn::HResult GetLastError(QString& text) noexcept override;
    qn::HResult GetCount(int& count) noexcept override;
    qn::HResult SetCount(int count) noexcept override;
    qn::HResult GetItem(int index, QVariant& value) noexcept override;
    qn::HResult SetItem(int index, const QVariant& value) noexcept override;
    qn::HResult FormatText(QString& text, bool& ok) noexcept override;

    const QVariantList& Items() const { return items_; }

private:
    QVariantList items_;
    QString lastError_;
};

} // namespace qnhost
