/*
 * Wraps the host's look-up service behind one package-wide picker. Each pick first resets the
 * service's options and lists, then fills the lists and options and runs the window. Afterwards
 * the picked row's fields are read back by name.
 */
#include "package/ui/datapicker.h"

#include "package/core/format.h"
#include "package/core/paramsadapter.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/ui/showmsg.h"

#include <QWidget>
#include <memory>

namespace {
// Recreated when the package attaches and destroyed when it is released; DataPicker also creates
// it lazily if it is used before that.
std::unique_ptr<TQNDataPicker> g_picker;

// The thick teal border an editor wears while its list is open.
class PickingStyle {
public:
    // Appends the border while the pick runs and restores the exact previous style sheet on
    // destruction, including when Execute throws. A null control does nothing.
    explicit PickingStyle(QWidget* control) : control_(control) {
        if (!control_)
            return;
        kept_ = control_->styleSheet();
        control_->setStyleSheet(kept_ + QStringLiteral(";border: 2px solid #008080;"));
    }
    ~PickingStyle() {
        if (control_)
            control_->setStyleSheet(kept_);
    }

private:
    QWidget* control_;
    QString kept_;
};
} // namespace

TQNDataPicker& DataPicker() {
    if (!g_picker)
        g_picker = std::make_unique<TQNDataPicker>();
    return *g_picker;
}

void DataPickerListener(int event) {
    if (event == qn::EventAttached)
        g_picker = std::make_unique<TQNDataPicker>();
    else if (event == qn::EventReleased)
        g_picker.reset();
}

// The service is resolved once and cached. A std::exception from GetService is swallowed and
// treated as no service. The user is told once, and EQnSilentAbort ends the operation without a
// second message; service_ stays null, so the next call tries again.
IQNDataPicker& TQNDataPicker::Service() {
    if (!service_) {
        // Own-instance mode: this package's picks do not disturb another package's list.
        QnRef<IQNUnknown> any;
        try {
            any = QnApplication().GetService(QStringLiteral("IQNDataPicker"), 1);
        } catch (const std::exception&) {
        }
        service_ = any.As<IQNDataPicker>();
        if (!service_) {
            ShowMsgApp(QStringLiteral("公共检索窗口启动失败."), 16);
            throw EQnSilentAbort();
        }
    }
    return *service_;
}

// Clears every option and empties both lists, so arguments from an earlier pick cannot carry over
// into the next one.
void TQNDataPicker::Reset() {
    IQNDataPicker& s = Service();
    s.SetOption(IQNDataPicker::OptionKeyField, QString());
    s.SetOption(IQNDataPicker::OptionNumber, QStringLiteral("1"));
    s.SetOption(IQNDataPicker::OptionExtra, QString());
    s.SetOption(IQNDataPicker::OptionConfigXml, QString());
    QnRef<IQNParamList> a, b;
    s.GetListA(a);
    s.GetListB(b);
    if (a)
        a->SetCount(0);
    if (b)
        b->SetCount(0);
}

void TQNDataPicker::FillList(IQNParamList& list, const TArgList& args) {
    // The list is sized first and then filled by index, one item per argument.
    list.SetCount(int(args.size()));
    for (int i = 0; i < args.size(); ++i)
        list.SetItem(i, TQNParamsAdapter::VarRecToVariant(args[i]));
}

// The editors' button look follows the application style here; only the border changes.
bool TQNDataPicker::Execute(QWidget* control, int pickerNo, int options, const QString& searchText) {
    PickingStyle style(control);
    // The owner is the native id of the control's top-level window, or 0 when there is no control.
    const quintptr owner = control && control->window() ? control->window()->winId() : 0;
    bool picked = false;
    // A failed call answers false, the same as a pick the user cancelled.
    if (!qn::Succeeded(Service().Execute(owner, pickerNo, options, searchText, picked)))
        return false;
    return picked;
}

bool TQNDataPicker::Pick(QWidget* control, int pickerNo, const QString& searchText, int options,
                         const QString& keyField, const TArgList& argsA, const TArgList& argsB,
                         const QVariant& initValue, const QString& extra) {
    Reset();
    IQNDataPicker& s = Service();
    QnRef<IQNParamList> a, b;
    s.GetListA(a);
    s.GetListB(b);
    if (a)
        FillList(*a, argsA);
    if (b)
        FillList(*b, argsB);
    // The initial value applies only in options mode 2; a null QVariant is sent as an empty
    // string.
    if (options == 2)
        s.SetOption(IQNDataPicker::OptionInitialValue, initValue.isNull() ? QString() : initValue.toString());
    s.SetOption(IQNDataPicker::OptionKeyField, keyField);
    s.SetOption(IQNDataPicker::OptionExtra, extra);
    return Execute(control, pickerNo, options, searchText);
}

bool TQNDataPicker::PickSimple(QWidget* control, int pickerNo, const QString& searchText, int options) {
    return Pick(control, pickerNo, searchText, options, QString(), {}, {});
}

QString TQNDataPicker::SqlConfigXml(const QString& sql) {
    // The statement is the text of an element: markup characters are escaped too, or a "<" in a
    // condition would break the configuration.
    QString text = sql;
    // "&" is escaped first so that the ampersands of the later entities are not escaped again. For
    // example, "a<b & c" becomes "a&lt;b &amp; c".
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    return QStringLiteral("<Configs><Win SZ=\"1\"/><Grid Head=\"1\" RecNo=\"1\" AWS=\"1\"><Sql>") + text +
           QStringLiteral("</Sql></Grid></Configs>");
}

// Always runs in options mode 1, and only list A receives the values.
bool TQNDataPicker::PickBySql(QWidget* control, int pickerNo, const QString& sql, const QString& searchText,
                              const TArgList& values) {
    Reset();
    Service().SetOption(IQNDataPicker::OptionConfigXml, SqlConfigXml(sql));
    QnRef<IQNParamList> a;
    Service().GetListA(a);
    if (a)
        FillList(*a, values);
    return Execute(control, pickerNo, 1, searchText);
}

QString TQNDataPicker::PickedText(const QString& name) {
    QString text;
    PickedField(name)->GetAsWideString(text);
    return text;
}

// Both a missing picked row and a missing field raise the same error naming the field.
QnRef<IQNField> TQNDataPicker::PickedField(const QString& name) {
    QnRef<IQNDataSet> row;
    QnRef<IQNField> field;
    Service().GetPickedRow(row);
    if (row)
        row->FindField(name, field);
    if (!field)
        throw EQnError(Format(QStringLiteral("字段名[%s]不存在."), {name}));
    return field;
}
