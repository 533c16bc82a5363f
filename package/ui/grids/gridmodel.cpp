/*
 * Presents a table's rows as grid lines. TGridRowOrder turns the table into entries (group headers
 * and data rows), and Rebuild keeps them with two maps: lines_ from table row to line, and
 * serials_ from line to row number. Every read or write on a data line is passed to the wrapped
 * TMemTableModel at its table row. Group lines answer from the group style. Colours come from the
 * shared styles, overridden by the first matching row colour rule.
 */
#include "package/ui/grids/gridmodel.h"

#include "package/ui/grids/gridstyles.h"

#include <QBrush>
#include <QFont>

TQnGridModel::TQnGridModel(TMemTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), source_(table) {
    // Resets, inserted rows and removed rows rebuild the whole order. Value changes only repaint
    // the affected lines and do not reorder them, so a changed sort or group value keeps its place
    // until the next Rebuild.
    auto rebuild = [this] { Rebuild(); };
    connect(&source_, &QAbstractItemModel::modelReset, this, rebuild);
    connect(&source_, &QAbstractItemModel::rowsInserted, this, rebuild);
    connect(&source_, &QAbstractItemModel::rowsRemoved, this, rebuild);
    connect(&source_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // The source reports table rows; each is mapped to its grid line and the whole
                // line repaints, and rows without a line are skipped.
                for (int row = from.row(); row <= to.row(); ++row) {
                    const int line = LineOf(row);
                    if (line >= 0)
                        emit dataChanged(index(line, 0), index(line, columnCount() - 1));
                }
                emit ContentChanged();
            });
    Rebuild();
}

void TQnGridModel::SetColumns(const QList<TMemTableModel::TColumn>& columns) {
    source_.SetColumns(columns);
}

void TQnGridModel::SetOrder(const TGridRowOrder& order) {
    order_ = order;
    Rebuild();
}

void TQnGridModel::SetReadOnlyColumns(const QVector<bool>& readOnly) {
    readOnly_ = readOnly;
}

void TQnGridModel::SetEditing(bool editing) {
    editing_ = editing;
}

void TQnGridModel::SetBanded(bool banded) {
    banded_ = banded;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TQnGridModel::SetSerialNumbers(bool on) {
    serial_ = on;
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void TQnGridModel::Rebuild() {
    beginResetModel();
    // Once the table is gone the model empties instead of reading it.
    if (!TableAlive()) {
        entries_.clear();
        lines_.clear();
        serials_.clear();
        endResetModel();
        return;
    }
    entries_ = order_.Build(table_);
    lines_.fill(-1, table_.RowCount());
    // For entries [header, row 2, row 0, header, row 1] this gives lines_ = [2, 4, 1] and serials_
    // = [0, 1, 2, 0, 3]: numbers skip headers and count on across groups.
    serials_.fill(0, entries_.size());
    int serial = 0;
    for (int line = 0; line < entries_.size(); ++line) {
        if (!entries_[line].IsGroup()) {
            lines_[entries_[line].TableRow] = line;
            serials_[line] = ++serial;
        }
    }
    endResetModel();
    emit ContentChanged();
}

int TQnGridModel::TableRowOf(int line) const {
    return line >= 0 && line < entries_.size() ? entries_[line].TableRow : -1;
}

int TQnGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

int TQnGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.columnCount();
}

QVariant TQnGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const TGridEntry& entry = entries_[index.row()];
    if (entry.IsGroup())
        return GroupData(entry, index.column(), role);
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return StyleData(index.row(), entry.TableRow, role);
    return source_.data(SourceIndex(entry.TableRow, index.column()), role);
}

QVariant TQnGridModel::GroupData(const TGridEntry& entry, int column, int role) const {
    const TQnGridStyle& style = QnGridStyles().S_Group;
    switch (role) {
    case Qt::DisplayRole:
        if (column != 0)
            return {};
        // Only the first column shows text, made of the group column's caption, the group value
        // and the row count; the header line's other cells stay empty.
        return QStringLiteral("%1: %2 (%3)")
            .arg(source_.headerData(GroupColumn(), Qt::Horizontal).toString(), entry.GroupText)
            .arg(entry.GroupCount);
    case Qt::BackgroundRole:
        return QBrush(style.Background);
    case Qt::ForegroundRole:
        return QBrush(style.Text);
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant TQnGridModel::StyleData(int line, int tableRow, int role) const {
    const TQnGridStyles& styles = QnGridStyles();
    TQnGridStyle style = banded_ ? (line % 2 ? styles.S_ContentOdd : styles.S_ContentEven) : styles.S_Content;
    if (const std::optional<TQnGridStyle> rule = colors_.StyleOf(table_, tableRow)) {
        if (rule->Background.isValid())
            style.Background = rule->Background;
        if (rule->Text.isValid())
            style.Text = rule->Text;
    }
    return QBrush(role == Qt::BackgroundRole ? style.Background : style.Text);
}

int TQnGridModel::GroupColumn() const {
    for (int column = 0; column < columnCount(); ++column) {
        if (source_.FieldIndexOf(column) == order_.GroupField)
            return column;
    }
    // When the group field is not among the shown columns, the first column's caption is used.
    return 0;
}

QVariant TQnGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal)
        return source_.headerData(section, orientation, role);
    // Vertical headers answer only display text, and only for existing lines; with numbering off
    // or on a header line that text is empty.
    if (role != Qt::DisplayRole || section < 0 || section >= entries_.size())
        return {};
    // Row numbers count the data lines as shown, past group header lines.
    return serial_ && serials_[section] > 0 ? QVariant(serials_[section]) : QVariant(QString());
}

Qt::ItemFlags TQnGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= entries_.size())
        return Qt::NoItemFlags;
    const TGridEntry& entry = entries_[index.row()];
    // Header lines lack ItemIsSelectable, which the grid view uses to pass over them.
    if (entry.IsGroup())
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = source_.flags(SourceIndex(entry.TableRow, index.column()));
    // Columns past the end of the read-only list count as writable; with editing off no cell is
    // editable.
    if (!editing_ || readOnly_.value(index.column(), false))
        result &= ~Qt::ItemIsEditable;
    return result;
}

bool TQnGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int tableRow = TableRowOf(index.row());
    // Flags are checked again here, so header lines, read-only columns and a grid with editing off
    // refuse writes from any caller.
    if (tableRow < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return source_.setData(SourceIndex(tableRow, index.column()), value, role);
}
