/*
 * Shows stored codes as their captions and edits them in a drop-down: the combo box keeps each
 * code as the item data under its caption, so setEditorData selects an item by code and
 * setModelData writes the selected code back to the model.
 */
#include "package/ui/grids/valuelistdelegate.h"

#include <QComboBox>

QString TValueListDelegate::CaptionOf(const TValueList& values, const QString& code) {
    // The list is scanned in order, so when a code appears twice the first caption wins.
    for (const TValueItem& item : values.items)
        if (item.value == code)
            return item.description;
    return code;
}

QString TValueListDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    const QString code = value.toString();
    return code.isEmpty() ? QStyledItemDelegate::displayText(value, locale) : CaptionOf(values_, code);
}

QWidget* TValueListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->addItem(QString(), QString()); // the cell may be left empty
    for (const TValueItem& item : values_.items)
        box->addItem(item.description, item.value);
    return box;
}

void TValueListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // findData answers -1 for a code missing from the list; clamping to 0 selects the blank first
    // item, so an unknown code shows blank and is written back as an empty text if the edit is
    // accepted.
    box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole).toString())));
}

void TValueListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    model->setData(index, box->currentData().toString(), Qt::EditRole);
}
