#pragma once
// The host's look-up window wrapped for the windows: a dictionary field is filled by picking a
// row from a list next to its editor, and the picked row's fields are copied back by code.

#include "host/api/iqndatapicker.h"
#include "package/core/varrec.h"

#include <QVariant>

class QWidget;

class TQNDataPicker {
public:
    bool Pick(QWidget* control, int pickerNo, const QString& searchText, int options, const QString& keyField,
              const TArgList& argsA, const TArgList& argsB, const QVariant& initValue = QVariant(),
              const QString& extra = QString());
    bool PickSimple(QWidget* control, int pickerNo, const QString& searchText, int options);
    // The statement's "?" placeholders take the values, in order (the host binds them).
    bool PickBySql(QWidget* control, int pickerNo, const QString& sql, const QString& searchText,
                   const TArgList& values = {});
    // Raises "字段名[X]不存在." when the picked row has no such field.
    QnRef<IQNField> PickedField(const QString& name);
    // The picked row's field as text (raises as PickedField does).
    QString PickedText(const QString& name);

    // The configuration that makes the look-up window list the rows of a statement.
    static QString SqlConfigXml(const QString& sql);

private:
    IQNDataPicker& Service();
    void Reset();
    bool Execute(QWidget* control, int pickerNo, int options, const QString& searchText);
    static void FillList(IQNParamList& list, const TArgList& args);

    QnRef<IQNDataPicker> service_;
};

// The one picker of the package (created on first use, freed with the library).
TQNDataPicker& DataPicker();
void DataPickerListener(int event);

// A failure the user has been told of already: the operation ends without another message.
class EQnSilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};
