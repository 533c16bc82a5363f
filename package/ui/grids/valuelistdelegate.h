#pragma once
// A grid cell whose field holds a code from a short list: the cell shows the code's caption and
// is edited in a drop-down of the captions, writing the code back.

#include "package/db/valuelist.h"

#include <QStyledItemDelegate>

class TValueListDelegate : public QStyledItemDelegate {
public:
    TValueListDelegate(TValueList values, QObject* parent)
        : QStyledItemDelegate(parent), values_(std::move(values)) {}

    // The caption of a code; the code itself when the list lacks it.
    static QString CaptionOf(const TValueList& values, const QString& code);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TValueList values_;
};
