/*
 * Runs a look-up list from start to finish. Execute fetches the statement (the SQL of a
 * configuration, or a numbered script formatted by list B) and the values for its placeholders.
 * Narrowed then fetches at most ListRows matching rows, and either a lone match is taken at once
 * or the chooser asks the user. The chosen row is copied into a one-row data set, which
 * GetPickedRow hands out until the next Execute clears it. sql_, bound_ and cut_ are kept on the
 * object so that the window's re-query runs the same statement with the same values.
 */
#include "host/services/dialogs/datapickerservice.h"

#include "common/cleantext.h"

#include "database/engine/sqltext.h"
#include "host/services/dialogs/pickerwindow.h"
#include "host/services/dialogs/rowsetdataset.h"
#include "host/services/session/hosterror.h"

#include <QDomDocument>
#include <QMessageBox>
#include <QWidget>

namespace qnhost {

DataPickerService::DataPickerService(HostSession* session)
    : session_(session), listA_(QnRef<ParamList>(new ParamList)), listB_(QnRef<ParamList>(new ParamList)) {
    // The window is given a re-query callback only when the first list was cut, because only then
    // are rows missing from what it was handed.
    chooser_ = [this](const qndb::RowSet& rows, const QString& searchText, QWidget* owner) {
        PickerWindow window(rows, searchText, owner);
        if (cut_) {
            // Copies are taken here so the callback keeps the statement and values this list was
            // opened with.
            const QString sql = sql_;
            const QVariantList bound = bound_;
            window.SetCut([this, sql, bound](const QString& text, bool& cut) {
                return Narrowed(session_->Db(), sql, text, ListRows, cut, bound);
            });
        }
        if (window.exec() != QDialog::Accepted)
            return -1;
        // The rows the window listed last can differ from rows after a re-query. PickedRow is an
        // index into the window's rows, so Execute must read the chosen row from them.
        windowRows_ = window.Rows();
        return window.PickedRow();
    };
    complaint_ = [](const QString& text, QWidget* owner) {
        QMessageBox::warning(owner, QStringLiteral("选择"), text);
    };
}

QString DataPickerService::SqlOfConfig(const QString& xml) {
    // Blank configuration XML means there is no configuration, and Statement then falls back to
    // the numbered script.
    if (xml.trimmed().isEmpty())
        return QString();
    QDomDocument doc;
    if (!doc.setContent(xml))
        throw EHostError(QStringLiteral("检索配置不是有效的XML."));
    // When Grid or Sql is missing, the chain yields null elements whose text is empty, so such XML
    // is also treated as having no statement.
    return doc.documentElement()
        .firstChildElement(QStringLiteral("Grid"))
        .firstChildElement(QStringLiteral("Sql"))
        .text();
}

QString DataPickerService::Statement(int pickerNo) {
    if (!session_)
        throw EHostError(QStringLiteral("数据库未连接"));
    QString sql = SqlOfConfig(options_.value(OptionConfigXml));
    if (sql.isEmpty()) {
        const std::optional<QString> script = session_->Scripts().Read(pickerNo);
        if (!script)
            throw EHostError(ScriptStore::MissingText(pickerNo));
        sql = *script;
        bool ok = false;
        // The script is formatted through list B in place. On failure, list B's last error becomes
        // the message of the thrown error.
        listB_->FormatText(sql, ok);
        if (!ok) {
            QString reason;
            listB_->GetLastError(reason);
            throw EHostError(QStringLiteral("检索脚本[%1]格式化失败: %2").arg(pickerNo).arg(reason));
        }
    }
    sql = sql.trimmed();
    // Trailing semicolons are removed because Narrowed wraps the statement in a subquery, where a
    // semicolon before ") pick" would break the SQL. Example: "select * from t;;" becomes "select
    // * from t".
    while (sql.endsWith(u';'))
        sql.chop(1);
    return sql;
}

namespace {
// A list only reads: the statement (a hospital may write its own) runs where the database refuses
// any write.
qndb::RowSet ReadOnly(qndb::Connection& db, const QString& sql, const QVariantList& values) {
    return db.RunReadOnly(qndb::sqltext::Translate(sql, db.GetBackend()), values);
}
} // namespace

qndb::RowSet DataPickerService::Narrowed(qndb::Connection& db, const QString& sql, const QString& searchText,
                                         int rows, bool& cut, const QVariantList& bound) {
    // The statement stays as it is written (its order too); the list is taken around it.
    const QString from = QStringLiteral("SELECT * FROM (\n%1\n) pick").arg(sql);
    QStringList matches;
    QVariantList values = bound;
    const QString wanted = qn::WithoutInvalidCodeUnits(searchText).trimmed();
    if (!wanted.isEmpty()) {
        QString pattern = wanted.toLower();
        // The backslash is escaped first; otherwise the backslashes added for % and _ would be
        // doubled again. Example: "10%_a" becomes "10\%\_a", and it is bound as "%10\%\_a%".
        pattern.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        // The columns, from the statement run for no rows.
        const qndb::RowSet shape = ReadOnly(db, from + QStringLiteral(" LIMIT 0"), bound);
        for (const qndb::Column& column : shape.columns) {
            if (column.name.isEmpty())
                continue;
            // A name that is not a plain identifier is double-quoted, with any quote inside it
            // doubled.
            const QString name =
                qndb::sqltext::IsPlainIdentifier(column.name)
                    ? column.name
                    : u'"' + QString(column.name).replace(u'"', QStringLiteral("\"\"")) + u'"';
            // The bound values come first because their placeholders sit inside the subquery,
            // which comes first in the text. Each search placeholder then gets its own value, in
            // column order.
            matches.append(QStringLiteral("LOWER(CAST(pick.%1 AS TEXT)) LIKE ? ESCAPE '\\'").arg(name));
            values.append(u'%' + pattern + u'%');
        }
    }
    const QString where =
        matches.isEmpty() ? QString() : QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR "));
    // One more row than will be shown is asked for, and its presence is what sets cut. Example:
    // with rows = 500 the query uses LIMIT 501; if 501 rows come back, cut is true and the list is
    // trimmed to 500.
    qndb::RowSet found = ReadOnly(db, from + where + QStringLiteral(" LIMIT %1").arg(rows + 1), values);
    cut = found.RowCount() > rows;
    if (cut)
        found.rows.resize(rows);
    return found;
}

qn::HResult DataPickerService::Execute(quintptr owner, int pickerNo, int, const QString& searchText,
                                       bool& picked) noexcept {
    picked = false;
    picked_ = {};
    QWidget* window = owner ? QWidget::find(WId(owner)) : nullptr;
    try {
        sql_ = Statement(pickerNo);
        bound_ = BoundValues();
        // This is cleared so that a list from an earlier Execute is never indexed by this one's
        // choice.
        windowRows_.reset();
        const qndb::RowSet rows = Narrowed(session_->Db(), sql_, searchText, ListRows, cut_, bound_);
        // A search text that leaves one row needs no window: typing a code and Enter fills the field.
        const int chosen = !searchText.trimmed().isEmpty() && rows.RowCount() == 1 && !cut_
                               ? 0
                               : chooser_(rows, searchText, window);
        const qndb::RowSet& from = windowRows_ ? *windowRows_ : rows;
        // Cancelling (-1) or any index outside the list returns QN_OK with picked left false; it
        // is not an error.
        if (chosen < 0 || chosen >= from.RowCount())
            return qn::QN_OK;
        qndb::RowSet one;
        one.columns = from.columns;
        one.rows.append(from.rows[chosen]);
        picked_ = QnRef<IQNDataSet>(new RowSetDataSet(std::move(one)));
        picked = true;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        // Any failure on the way, including bad configuration XML or a missing script, ends here
        // as QN_FAIL, and the user is shown the message.
        lastError_ = QString::fromUtf8(e.what());
        complaint_(lastError_, window);
        return qn::QN_FAIL;
    }
}

// A configuration's statement takes list A's values for its "?" placeholders, in order; a
// numbered script is formatted with list B instead and binds nothing.
QVariantList DataPickerService::BoundValues() const {
    // A configuration that has a statement binds list A's items; a numbered script binds nothing.
    if (SqlOfConfig(options_.value(OptionConfigXml)).isEmpty())
        return {};
    return listA_->Items();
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
