/*
 * Saves and restores a TQnDataGrid's layout as XML through the host's IQNGridConfig service.
 * BuildGridLayout writes a Root element with the grid's flags, a CustomFilter text and one Ie
 * element per column. ApplyGridLayout reads that XML back: it applies the root flags, which also
 * clear the footers, then moves and sets each column between BeginUpdate and EndUpdate, and then
 * fits widths when asked. EditGridLayout, LoadGridLayout and DeleteGridLayout open the store keyed
 * by module, window class and grid name, and they report failures as EQnError or as host messages.
 */
#include "package/ui/grids/gridlayout.h"

#include "host/api/iqngridconfig.h"
#include "package/core/qnapplication.h"
#include "package/ui/grids/datagrid.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QXmlStreamWriter>

namespace {

// After a store call fails, its message is read from the store.
QString LastError(IQNGridConfig& store) {
    QString text;
    store.GetLastError(text);
    return text;
}

// AutoFitColumns measures at most this many rows of each column.
constexpr int AutoFitRows = 21;

// The same list names the footer attributes for writing and for reading, so both sides use the
// same attribute for each kind.
const QList<QPair<QString, TFooterKind>>& FooterAttributes() {
    static const QList<QPair<QString, TFooterKind>> attributes = {
        {QStringLiteral("F_Sum"), TFooterKind::Sum},     {QStringLiteral("F_Average"), TFooterKind::Average},
        {QStringLiteral("F_Max"), TFooterKind::Max},     {QStringLiteral("F_Min"), TFooterKind::Min},
        {QStringLiteral("F_Count"), TFooterKind::Count},
    };
    return attributes;
}

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Only the text "1" counts as on; a missing attribute or any other text is off.
bool IsOn(const QDomElement& e, const QString& name) {
    return e.attribute(name) == QStringLiteral("1");
}

// An attribute that, when present, sets a flag; absent leaves it as it is.
void ReadFlag(const QDomElement& e, const QString& name, bool& flag) {
    if (e.hasAttribute(name))
        flag = IsOn(e, name);
}

void WriteColumn(QXmlStreamWriter& xml, const TQnDataGrid& grid, int i) {
    const TQnGridColumn c = grid.Column(i);
    xml.writeStartElement(QStringLiteral("Ie"));
    xml.writeAttribute(QStringLiteral("ByBox"), QString::number(c.GroupIndex));
    xml.writeAttribute(QStringLiteral("Name"), c.FieldName);
    // The caption comes from ColumnCaption, not from the column's own Caption field.
    xml.writeAttribute(QStringLiteral("Caption"), grid.ColumnCaption(i));
    xml.writeAttribute(QStringLiteral("Visible"), Flag(c.Visible));
    // Editing is stored as the opposite of ReadOnly.
    xml.writeAttribute(QStringLiteral("Editing"), Flag(!c.ReadOnly));
    xml.writeAttribute(QStringLiteral("Sizing"), Flag(c.Sizing));
    xml.writeAttribute(QStringLiteral("Width"), QString::number(c.Width));
    xml.writeAttribute(QStringLiteral("Filter"), Flag(c.Filtering));
    xml.writeAttribute(QStringLiteral("Sort"), Flag(c.Sorting));
    xml.writeAttribute(QStringLiteral("Move"), Flag(c.Moving));
    xml.writeAttribute(QStringLiteral("CellMerg"), Flag(c.CellMerging));
    for (const auto& [name, kind] : FooterAttributes())
        xml.writeAttribute(name, Flag(grid.HasFooter(i, kind)));
    xml.writeEndElement();
}

struct RootFlags {
    bool AutoWidth = false;
    bool CellMerge = false;
    bool Fixed = true;
};

RootFlags ApplyRoot(TQnDataGrid& grid, const QDomElement& root, bool isDataSetGrid) {
    RootFlags flags;
    flags.AutoWidth = IsOn(root, QStringLiteral("AutoWidth"));
    flags.CellMerge = IsOn(root, QStringLiteral("CellMerg"));
    // Fixed is always on for grids without a data set. For a data-set grid it is on when the
    // attribute is missing or "1".
    flags.Fixed =
        !isDataSetGrid || !root.hasAttribute(QStringLiteral("Fixed")) || IsOn(root, QStringLiteral("Fixed"));
    // Serial numbering also turns the indicator on.
    const bool serial = IsOn(root, QStringLiteral("Indicator_Serial"));
    grid.SetIndicator(serial || IsOn(root, QStringLiteral("Indicator")));
    grid.SetIndicatorSerial(serial);
    grid.SetCellMerge(flags.CellMerge);
    grid.SetAutoWidth(flags.AutoWidth);
    grid.SetGroupByBoxVisible(IsOn(root, QStringLiteral("GroupBox")));
    grid.SetFooterVisible(IsOn(root, QStringLiteral("Footer")));
    grid.SetFooterFormat(IsOn(root, QStringLiteral("FooterFormat")));
    // Footers are cleared so that ApplyColumn adds back only the ones the XML marks; a column
    // without footer flags ends up with none.
    grid.ClearFooters();
    return flags;
}

void ApplyColumn(TQnDataGrid& grid, int column, const QDomElement& e, const RootFlags& flags) {
    TQnGridColumn c = grid.Column(column);
    bool numeric = false;
    // A missing or non-numeric ByBox gives -1, which means no grouping.
    const int group = e.attribute(QStringLiteral("ByBox")).toInt(&numeric);
    c.GroupIndex = numeric ? group : -1;
    ReadFlag(e, QStringLiteral("Visible"), c.Visible);
    // The caption is always replaced, and a missing attribute gives an empty caption.
    c.Caption = e.attribute(QStringLiteral("Caption"));
    const int width = e.attribute(QStringLiteral("Width")).toInt(&numeric);
    // Under AutoWidth, saved widths are ignored because AutoFitColumns sets the widths after
    // loading.
    if (!flags.AutoWidth && numeric)
        c.Width = width;
    // A column merges cells only when both the root and the column element have CellMerg on.
    c.CellMerging = flags.CellMerge && IsOn(e, QStringLiteral("CellMerg"));
    ReadFlag(e, QStringLiteral("Move"), c.Moving);
    ReadFlag(e, QStringLiteral("Sort"), c.Sorting);
    ReadFlag(e, QStringLiteral("Filter"), c.Filtering);
    ReadFlag(e, QStringLiteral("Sizing"), c.Sizing);
    grid.SetColumn(column, c);
    for (const auto& [name, kind] : FooterAttributes()) {
        if (IsOn(e, name))
            grid.AddFooter({c.FieldName, kind, QString()});
    }
}

int FindColumn(const TQnDataGrid& grid, const QDomElement& e, int position, bool isDataSetGrid) {
    // Grids without a data set match elements by position, and a position past the last column
    // gives -1. Data-set grids match by Name, and unnamed elements are skipped.
    if (!isDataSetGrid)
        return position < grid.ColumnCount() ? position : -1;
    const QString name = e.attribute(QStringLiteral("Name"));
    return name.isEmpty() ? -1 : grid.ColumnOf(name);
}

// The store keyed for this grid; none when the host offers no grid-settings service.
QnRef<IQNGridConfig> OpenStore(const TQnDataGrid& grid, const QString& gridName) {
    QnRef<IQNGridConfig> store;
    try {
        // A missing service, or one that raises, means there is no store. A failing Open does
        // throw.
        store = QnApplication().GetService(QStringLiteral("IQNGridConfig")).As<IQNGridConfig>();
    } catch (const EQnError&) {
        return {};
    }
    if (!store)
        return {};
    // The store is keyed by module name, window class name, and the given grid name or else the
    // grid's objectName.
    const QString windowClass = QString::fromLatin1(grid.window()->metaObject()->className());
    const QString name = gridName.isEmpty() ? grid.objectName() : gridName;
    if (!qn::Succeeded(store->Open(QnApplication().ModuleName(), windowClass, name)))
        throw EQnError(LastError(*store));
    return store;
}

} // namespace

QString BuildGridLayout(const TQnDataGrid& grid, bool fixed, const QString& filterText) {
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(QStringLiteral("Root"));
    xml.writeAttribute(QStringLiteral("Indicator"), Flag(grid.Indicator()));
    xml.writeAttribute(QStringLiteral("Indicator_Serial"), Flag(grid.IndicatorSerial()));
    xml.writeAttribute(QStringLiteral("Footer"), Flag(grid.FooterVisible()));
    xml.writeAttribute(QStringLiteral("GroupBox"), Flag(grid.GroupByBoxVisible()));
    xml.writeAttribute(QStringLiteral("Fixed"), Flag(fixed));
    xml.writeAttribute(QStringLiteral("ReadOnly"), Flag(grid.Editing()));
    xml.writeTextElement(QStringLiteral("CustomFilter"), filterText);
    for (int i = 0; i < grid.ColumnCount(); ++i)
        WriteColumn(xml, grid, i);
    xml.writeEndElement();
    return text;
}

void ApplyGridLayout(TQnDataGrid& grid, const QString& xml, bool isDataSetGrid) {
    QDomDocument doc;
    if (!doc.setContent(xml))
        throw EQnError(QStringLiteral("表格设置的格式不正确."));
    const QDomElement root = doc.documentElement();
    grid.BeginUpdate();
    const RootFlags flags = ApplyRoot(grid, root, isDataSetGrid);
    int position = 0;
    for (QDomElement e = root.firstChildElement(QStringLiteral("Ie")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Ie")), ++position) {
        // With Fixed on, elements beyond the grid's column count are ignored. position counts
        // skipped elements too.
        if (flags.Fixed && position >= grid.ColumnCount())
            break;
        const int column = FindColumn(grid, e, position, isDataSetGrid);
        if (column < 0)
            continue;
        // Each matched column is moved to its element's position, which rebuilds the saved order
        // from left to right. The position is clamped to the last column: position 7 in a 5-column
        // grid gives 4.
        const int target = qMin(position, grid.ColumnCount() - 1);
        grid.MoveColumn(column, target);
        ApplyColumn(grid, target, e, flags);
    }
    grid.EndUpdate();
    // Widths are fitted after EndUpdate, so the measuring sees the columns as they were just set.
    if (flags.AutoWidth)
        AutoFitColumns(grid);
}

void EditGridLayout(TQnDataGrid& grid, bool fixed, const QString& gridName, const QString& filterText) {
    // Without an active data set, a host message is shown and the store is never opened.
    if (!grid.DataSet().Active()) {
        QnApplication().ShowHostMessageApp(QStringLiteral("没有打开数据集, 加载表格设置失败."), 0);
        return;
    }
    try {
        QnRef<IQNGridConfig> store = OpenStore(grid, gridName);
        if (!store)
            return;
        bool confirmed = false;
        // The current layout is handed to the store's Edit with the window's handle. The result is
        // applied only when Edit reports confirmed and GetLayout succeeds; a failing GetLayout is
        // passed over without a message.
        if (!qn::Succeeded(
                store->Edit(BuildGridLayout(grid, fixed, filterText), grid.window()->winId(), confirmed)))
            throw EQnError(LastError(*store));
        QString xml;
        if (confirmed && qn::Succeeded(store->GetLayout(xml)))
            ApplyGridLayout(grid, xml);
    } catch (const EQnError& e) {
        // Every failure, including a badly formed layout from ApplyGridLayout, is raised again
        // with this prefix in front of its message.
        throw EQnError(QStringLiteral("设置表格设置失败.") + e.Message());
    }
}

bool LoadGridLayout(TQnDataGrid& grid, const QString& gridName) {
    try {
        QnRef<IQNGridConfig> store = OpenStore(grid, gridName);
        bool has = false;
        QString xml;
        // No store, a failing HasLayout or no saved layout returns false without a message.
        if (!store || !qn::Succeeded(store->HasLayout(has)) || !has)
            return false;
        if (!qn::Succeeded(store->GetLayout(xml)))
            throw EQnError(LastError(*store));
        ApplyGridLayout(grid, xml);
        return true;
    } catch (const EQnError&) {
        QnApplication().ShowHostMessageApp(QStringLiteral("加载表格设置失败."), 0);
        return false;
    }
}

void DeleteGridLayout(TQnDataGrid& grid, const QString& gridName) {
    try {
        QnRef<IQNGridConfig> store = OpenStore(grid, gridName);
        if (!store)
            return;
        if (!qn::Succeeded(store->Delete()))
            throw EQnError(LastError(*store));
    } catch (const EQnError&) {
        // The store's message is replaced, not added to.
        throw EQnError(QStringLiteral("删除表格设置失败."));
    }
    // Reached only when Delete succeeded; with no store the return above skips this message.
    QnApplication().ShowHostMessageApp(QStringLiteral("删除表格设置成功."), 0);
}

void AutoFitColumns(TQnDataGrid& grid) {
    // Captions are measured with the header's font and cells with the view's font.
    const QFontMetrics metrics(grid.View()->horizontalHeader()->font());
    const QFontMetrics cells(grid.View()->font());
    const TMemTable& table = grid.DataSet();
    grid.BeginUpdate();
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        if (!grid.Column(column).Sizing)
            continue;
        int widest = metrics.horizontalAdvance(grid.ColumnCaption(column));
        const int field = table.FieldIndex(grid.Column(column).FieldName);
        // A column whose field is not in the table is sized by its caption alone.
        for (int row = 0; field >= 0 && row < qMin(AutoFitRows, table.RowCount()); ++row)
            widest =
                qMax(widest, cells.horizontalAdvance(table.Field(field).TextOf(table.RowValue(row, field))));
        // Sortable columns get 30 pixels of padding and others 10. Example: a caption of 60 pixels
        // and a widest cell of 80 give 110 when sortable, 90 otherwise.
        grid.SetColumnWidth(column, widest + (grid.Column(column).Sorting ? 30 : 10));
    }
    grid.EndUpdate();
}
