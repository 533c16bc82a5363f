#include "host/services/dialogs/datapickerservice.h"

#include "host/services/dialogs/pickerwindow.h"
#include "host/services/dialogs/rowsetdataset.h"
#include "host/services/session/hosterror.h"

#include <QDomDocument>
#include <QMessageBox>
#include <QWidget>

namespace qnhost {

DataPickerService::DataPickerService(HostSession* session)
    : session_(session), listA_(QnRef<ParamList>(new ParamList)), listB_(QnRef<ParamList>(new ParamList)) {
    chooser_ = [](const qndb::RowSet& rows, const QString& searchText, QWidget* owner) {
        PickerWindow window(rows, searchText, owner);
        return window.exec() == QDialog::Accepted ? window.PickedRow() : -1;
    };
    complaint_ = [](const QString& text, QWidget* owner) {
        QMessageBox::warning(owner, QStringLiteral("选择"), text);
    };
}

QString DataPickerService::SqlOfConfig(const QString& xml) {
    if (xml.trimmed().isEmpty())
        return QString();
    QDomDocument doc;
    if (!doc.setContent(xml))
        throw EHostError(QStringLiteral("检索配置不是有效的XML."));
    return doc.documentElement()
        .firstChildElement(QStringLiteral("Grid"))
        .firstChildElement(QStringLiteral("Sql"))
        .text();
}

qndb::RowSet DataPickerService::Load(int pickerNo) {
    if (!session_)
        throw EHostError(QStringLiteral("数据库未连接"));
    QString sql = SqlOfConfig(options_.value(OptionConfigXml));
    if (sql.isEmpty()) {
        const std::optional<QString> script = session_->Scripts().Read(pickerNo);
        if (!script)
            throw EHostError(ScriptStore::MissingText(pickerNo));
        sql = *script;
        bool ok = false;
        listB_->FormatText(sql, ok);
        if (!ok) {
            QString reason;
            listB_->GetLastError(reason);
            throw EHostError(QStringLiteral("检索脚本[%1]格式化失败: %2").arg(pickerNo).arg(reason));
        }
    }
    return session_->Db().RunTranslated(sql);
}

qn::HResult DataPickerService::Execute(quintptr owner, int pickerNo, int, const QString& searchText,
                                       bool& picked) noexcept {
    picked = false;
    picked_ = {};
    QWidget* window = owner ? QWidget::find(WId(owner)) : nullptr;
    try {
        const qndb::RowSet rows = Load(pickerNo);
        const QList<int> matching = PickerWindow::Matching(rows, searchText);
        // A search text that leaves one row needs no window: typing a code and Enter fills the field.
        const int chosen = !searchText.trimmed().isEmpty() && matching.size() == 1
                               ? matching.first()
                               : chooser_(rows, searchText, window);
        if (chosen < 0 || chosen >= rows.RowCount())
            return qn::QN_OK;
        qndb::RowSet one;
        one.columns = rows.columns;
        one.rows.append(rows.rows[chosen]);
        picked_ = QnRef<IQNDataSet>(new RowSetDataSet(std::move(one)));
        picked = true;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        complaint_(lastError_, window);
        return qn::QN_FAIL;
    }
}

qn::HResult DataPickerService::GetPickedRow(QnRef<IQNDataSet>& row) noexcept {
    row = picked_;
    return qn::QN_OK;
}

qn::HResult DataPickerService::GetListA(QnRef<IQNParamList>& list) noexcept {
    list = listA_;
    return qn::QN_OK;
}

qn::HResult DataPickerService::GetListB(QnRef<IQNParamList>& list) noexcept {
    list = listB_;
    return qn::QN_OK;
}

qn::HResult DataPickerService::SetOption(int code, const QString& text) noexcept {
    options_[code] = text;
    return qn::QN_OK;
}

} // namespace qnhost
