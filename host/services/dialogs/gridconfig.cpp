/*
 * Keeps one grid layout per user, per module, window class and grid, in Sys_GridLayouts, and edits
 * layouts in a dialog. Open must succeed first: every other method calls CheckOpen, and the names
 * from Open plus the current user id form the row key. Each interface method runs its work through
 * Guard, which turns exceptions into QN_FAIL, keeps the message for GetLastError, and clears it on
 * success. EditGridLayoutInDialog parses the XML, lets LayoutDialog edit the "Ie" elements, and
 * returns the changed document.
 */
#include "host/services/dialogs/gridconfig.h"

#include "host/services/session/hostsession.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace qnhost {

namespace {

const char* const kNotOpen = "表格设置没有打开.";

// The dialog's table: one line per "Ie" element, caption (editable), visible, width.
class LayoutDialog : public QDialog {
public:
    // The dialog holds a reference to the document, so it must not outlive it;
    // EditGridLayoutInDialog keeps both in the same scope.
    explicit LayoutDialog(QDomDocument& doc) : doc_(doc) {
        setWindowTitle(QStringLiteral("表格设置"));
        table_ = new QTableWidget(0, 3, this);
        table_->setHorizontalHeaderLabels(
            {QStringLiteral("列标题"), QStringLiteral("显示"), QStringLiteral("宽度")});
        table_->horizontalHeader()->setStretchLastSection(true);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (QDomElement e = Items(); !e.isNull(); e = e.nextSiblingElement(QStringLiteral("Ie")))
            AddLine(e);
        auto* up = new QPushButton(QStringLiteral("上移"), this);
        auto* down = new QPushButton(QStringLiteral("下移"), this);
        connect(up, &QPushButton::clicked, this, [this] { MoveLine(-1); });
        connect(down, &QPushButton::clicked, this, [this] { MoveLine(1); });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* moves = new QHBoxLayout();
        moves->addWidget(up);
        moves->addWidget(down);
        moves->addStretch(1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(table_);
        layout->addLayout(moves);
        layout->addWidget(buttons);
        resize(420, 360);
    }

    // The document with the lines' order, captions, visibility and widths.
    void WriteBack() {
        QDomElement root = doc_.documentElement();
        for (int line = 0; line < table_->rowCount(); ++line) {
            // The UserRole value is the element's index, set when its line was added. It travels
            // with the caption item when lines move, so each line still finds its own element.
            QDomElement e = elements_[table_->item(line, 0)->data(Qt::UserRole).toInt()];
            e.setAttribute(QStringLiteral("Caption"), table_->item(line, 0)->text());
            e.setAttribute(QStringLiteral("Visible"),
                           table_->item(line, 1)->checkState() == Qt::Checked ? 1 : 0);
            // A width that is not a number is stored as 0.
            e.setAttribute(QStringLiteral("Width"), table_->item(line, 2)->text().toInt());
            // Appending a node that is already in the document moves it. Example: elements A, B, C
            // listed in the order B, A, C end up as the last children in the order B, A, C.
            root.appendChild(e); // moves it to the end: the lines' order
        }
    }

private:
    QDomElement Items() const { return doc_.documentElement().firstChildElement(QStringLiteral("Ie")); }

    void AddLine(const QDomElement& e) {
        const int line = table_->rowCount();
        table_->insertRow(line);
        auto* caption = new QTableWidgetItem(e.attribute(QStringLiteral("Caption")));
        caption->setData(Qt::UserRole, int(elements_.size()));
        elements_.append(e);
        auto* visible = new QTableWidgetItem();
        visible->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Any Visible value other than "0", including a missing attribute, shows as checked.
        visible->setCheckState(e.attribute(QStringLiteral("Visible")) == QStringLiteral("0") ? Qt::Unchecked
                                                                                             : Qt::Checked);
        table_->setItem(line, 0, caption);
        table_->setItem(line, 1, visible);
        table_->setItem(line, 2, new QTableWidgetItem(e.attribute(QStringLiteral("Width"))));
    }

    void MoveLine(int step) {
        const int line = table_->currentRow();
        const int target = line + step;
        // A move past either end, or a move with no current line, does nothing.
        if (line < 0 || target < 0 || target >= table_->rowCount())
            return;
        // All three columns are swapped together, so the caption item keeps its element index with
        // the line.
        for (int column = 0; column < table_->columnCount(); ++column) {
            QTableWidgetItem* a = table_->takeItem(line, column);
            QTableWidgetItem* b = table_->takeItem(target, column);
            table_->setItem(line, column, b);
            table_->setItem(target, column, a);
        }
        table_->setCurrentCell(target, 0);
    }

    QDomDocument& doc_;
    QTableWidget* table_ = nullptr;
    QList<QDomElement> elements_;
};

} // namespace

std::optional<QString> EditGridLayoutInDialog(const QString& layoutXml, quintptr) {
    QDomDocument doc;
    if (!doc.setContent(layoutXml))
        throw std::runtime_error("表格设置的格式不正确.");
    LayoutDialog dialog(doc);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    dialog.WriteBack();
    // An indent of -1 writes the document without added whitespace.
    return doc.toString(-1);
}

GridConfig::GridConfig(std::shared_ptr<HostSession> session, GridLayoutEditor editor)
    : session_(std::move(session)), editor_(std::move(editor)) {}

qn::HResult GridConfig::Guard(const std::function<void()>& work) noexcept {
    try {
        work();
        lastError_.clear();
        return qn::QN_OK;
    } catch (const qndb::EDbError& e) {
        lastError_ = e.Message();
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    return qn::QN_FAIL;
}

void GridConfig::CheckOpen() const {
    if (!open_ || !session_)
        throw std::runtime_error(kNotOpen);
}

QVariantList GridConfig::Key() const {
    // The user id is part of the key, so each user keeps a separate layout for the same grid.
    return {module_, windowClass_, gridName_, session_->User().UserId};
}

std::optional<QString> GridConfig::Stored() {
    const qndb::RowSet rows = session_->Db().Run(
        QStringLiteral(
            "SELECT Layout FROM Sys_GridLayouts WHERE Module = ? AND WindowClass = ? AND GridName = ? "
            "AND UserID = ?"),
        Key());
    if (rows.IsEmpty())
        return std::nullopt;
    // Only the first row is read; the ON CONFLICT in Store presumes the four key columns are
    // unique.
    return rows.Value(0, 0).toString();
}

void GridConfig::Store(const QString& xml) {
    QVariantList values = Key();
    values << xml << QDateTime::currentDateTime();
    // Inserts the layout or, when the key already exists, replaces its layout and change time. ON
    // CONFLICT needs a unique constraint on these four columns.
    session_->Db().Run(
        QStringLiteral("INSERT INTO Sys_GridLayouts(Module, WindowClass, GridName, UserID, Layout, "
                       "ChangedAt) VALUES(?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (Module, WindowClass, GridName, UserID) DO UPDATE SET "
                       "Layout = excluded.Layout, ChangedAt = excluded.ChangedAt"),
        values);
}

qn::HResult GridConfig::GetVersion(double& version) noexcept {
    version = 1.0;
    return qn::QN_OK;
}

qn::HResult GridConfig::GetName(QString& name) noexcept {
    name = QStringLiteral("IQNGridConfig");
    return qn::QN_OK;
}

qn::HResult GridConfig::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

qn::HResult GridConfig::Open(const QString& module, const QString& windowClass,
                             const QString& gridName) noexcept {
    return Guard([&] {
        if (!session_)
            throw std::runtime_error("数据库未连接.");
        // Names are cut to 64 or 128 characters before they become the key, so longer names
        // sharing that prefix share one layout.
        module_ = module.left(64);
        windowClass_ = windowClass.left(128);
        gridName_ = gridName.left(128);
        open_ = true;
    });
}

qn::HResult GridConfig::Edit(const QString& layoutXml, quintptr hwnd, bool& confirmed) noexcept {
    confirmed = false;
    return Guard([&] {
        CheckOpen();
        // The editor returns no value when the user cancels. Nothing is then stored, confirmed
        // stays false, and the call still returns QN_OK.
        const std::optional<QString> edited = editor_(layoutXml, hwnd);
        if (!edited)
            return;
        Store(*edited);
        confirmed = true;
    });
}

qn::HResult GridConfig::HasLayout(bool& has) noexcept {
    has = false;
    return Guard([&] {
        CheckOpen();
        has = Stored().has_value();
    });
}

qn::HResult GridConfig::GetLayout(QString& xml) noexcept {
    xml.clear();
    return Guard([&] {
        CheckOpen();
        // No stored layout gives an empty string with QN_OK; HasLayout is the way to tell the
        // difference.
        xml = Stored().value_or(QString());
    });
}

qn::HResult GridConfig::SaveLayout(const QString& xml) noexcept {
    return Guard([&] {
        CheckOpen();
        Store(xml);
    });
}

qn::HResult GridConfig::Delete() noexcept {
    return Guard([&] {
        CheckOpen();
        session_->Db().Run(
            QStringLiteral("DELETE FROM Sys_GridLayouts WHERE Module = ? AND WindowClass = ? AND "
                           "GridName = ? AND UserID = ?"),
            Key());
    });
}

int GridConfigProvider::Execute(int, int, QString&) noexcept {
    // This provider offers no commands; it only hands out services.
    return qn::ResultNothing;
}

int GridConfigProvider::QueryService(QnRef<IQNUnknown>& service, int, const QString&) noexcept {
    // Each query creates a new GridConfig on the provider's session, and it must be opened before
    // use.
    service = QnRef<IQNUnknown>(new GridConfig(session_));
    return qn::ResultDone;
}

} // namespace qnhost
