#pragma once
// A parameter list the package can hand to host services, and the conversion of argument-list
// items into variant values used to fill the host's own lists.

#include "host/api/iqnparamlist.h"
#include "host/api/qnobject.h"
#include "package/core/varrec.h"

#include <QList>

class TQNParamsAdapter final : public QnObject<IQNParamList> {
public:
    qn::HResult GetLastError(QString& text) noexcept override;
    qn::HResult GetCount(int& count) noexcept override;
    qn::HResult SetCount(int count) noexcept override;
    qn::HResult GetItem(int index, QVariant& value) noexcept override;
    qn::HResult SetItem(int index, const QVariant& value) noexcept override;
    qn::HResult FormatText(QString& text, bool& ok) noexcept override;

    const QList<IQNParamInfo>& Items() const { return items_; }

    // One argument-list item as a variant; objects and class references raise.
    static QVariant VarRecToVariant(const TVarRec& item);
    // The kind a variant's type is kept as.
    static int KindOf(const QVariant& value);

private:
    qn::HResult Fail(const QString& text);

    QList<IQNParamInfo> items_;
    QString lastError_;
};
