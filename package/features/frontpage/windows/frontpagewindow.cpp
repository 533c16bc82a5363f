/*
 * A window that edits one stay's front page. The constructor builds a toolbar of actions and one
 * tab per part of the page: an editor grid over the page row or a card table, plus section grids
 * over the record's other tables. SetParams takes the stay number, and the first show applies
 * rights and then loads the record, binding grids, filling choice lists and setting which rows are
 * read-only. Button rows and Enter in section cells go to pickers whose chosen row is copied back,
 * and diagnosis picks follow the mode chosen under 诊断. Save, archive, print and close first leave
 * each editor grid's current row and then save through the record.
 */
#include "package/features/frontpage/windows/frontpagewindow.h"

#include "host/api/messageflags.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordpicker.h"
#include "package/db/coredm.h"
#include "package/db/valuelist.h"
#include "package/features/frontpage/frontpagepickers.h"
#include "package/features/frontpage/frontpagerules.h"
#include "package/features/frontpage/windows/frontpagelayout.h"
#include "package/features/printing/printpackage.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using frontpage::TDiagnosisMode;

namespace {

// The caption of every message box this window shows.
const QString kCaption = QStringLiteral("提示");
// Mode values passed to the data picker. kPickMode is used for ordinary picks, and
// kCatalogueOnlyMode for catalogue-only diagnosis rows and the cause of death.
constexpr int kPickMode = 1572865;
constexpr int kCatalogueOnlyMode = 1048577;

// The dictionaries of the page row: script, field, key and display.
struct TDictionary {
    // The script that OpenScriptToTable runs to fetch the dictionary's rows.
    int script;
    // The editor-grid row that receives the list. It differs from key for ABX01C, VAM32 and VAM07.
    const char* field;
    // The column holding the stored value. Section-grid columns are matched on this name, not on
    // field.
    const char* key;
    // The column shown as the choice's caption. It equals key for ACC02, ABQ02 and AAZ02, whose
    // stored value is the text itself.
    const char* display;
};
// LoadValueLists applies each entry to every grid that has the row or column. This is how ABX01C's
// dictionary also reaches the ABX01 column of the further-diagnosis grids.
const TDictionary kDictionaries[] = {
    {553, "ABJ01", "ABJ01", "ABJ02"},  {592, "ABW01", "ABW01", "ABW02"},  {591, "AAU01", "AAU01", "AAU02"},
    {593, "ACK01", "ACK01", "ACK02"},  {596, "ACC02", "ACC02", "ACC02"},  {39, "ABQ02", "ABQ02", "ABQ02"},
    {1339, "ABL01", "ABL01", "ABL02"}, {597, "AAZ02", "AAZ02", "AAZ02"},  {630, "ABO01", "ABO01", "ABO02"},
    {618, "ABR01", "ABR01", "ABR02"},  {1359, "ABV01", "ABV01", "ABV02"}, {1362, "ABX01C", "ABX01", "ABX02"},
    {8012, "VAM32", "BGO01", "BGO02"}, {8013, "VAM07", "BGP01", "BGP02"}, {806, "AAB01", "AAB01", "AAB02"},
    {4197, "ABD01", "ABD01", "ABD02"}};

// Turns literal pairs into a value list: values are converted as Latin-1 and captions as UTF-8.
TValueList Fixed(std::initializer_list<std::pair<const char*, const char*>> items) {
    TValueList list;
    for (const auto& [value, text] : items)
        list.items.append({QString::fromLatin1(value), QString::fromUtf8(text)});
    return list;
}

// The fixed choices of the page row: value and caption.
QList<std::pair<QStringList, TValueList>> FixedLists() {
    // Fields are grouped by the list they share. LoadValueLists applies these after the
    // dictionaries, so a field named in both would end up with the fixed list.
    const TValueList agreement = Fixed({{"1", "未做"}, {"2", "符合"}, {"3", "不符合"}, {"4", "不确定"}});
    const TValueList test = Fixed({{"0", "未做"}, {"1", "阴性"}, {"2", "阳性"}});
    const TValueList medicine = Fixed({{"1", "中医"}, {"2", "西医"}, {"3", "中西医"}});
    const TValueList yesNo = Fixed({{"1", "有"}, {"2", "无"}});
    return {
        {{"VAM21", "VAM22", "VAM23", "VAM24", "VAM78", "VAM79", "VAM25", "VAM19", "VAM20"}, agreement},
        {{"VAA78", "VAM08", "VAM09", "VAM10"}, test},
        {{"VAE73", "VAM17"}, medicine},
        {{"VAM76", "VAM77"}, yesNo},
        {{"VAE37"}, Fixed({{"Y", "年"}, {"M", "月"}, {"W", "周"}, {"D", "天"}})},
        {{"VAM49"}, Fixed({{"0", "否"}, {"1", "是"}, {"2", "未输"}})},
        {{"VAM47"}, Fixed({{"1", "是"}, {"2", "否"}, {"3", "部分"}})},
        {{"VAM72"}, Fixed({{"1", "预防"}, {"2", "治疗"}})},
        {{"VAM73"}, Fixed({{"1", "单独使用"}, {"2", "联合使用"}})},
        {{"VAM33"}, Fixed({{"1", "甲"}, {"2", "乙"}, {"3", "丙"}})},
        {{"RAG03"}, Fixed({{"0", "否"}, {"1", "是"}})},
        {{"RAG04"}, Fixed({{"1", "根治性"}, {"2", "姑息性"}, {"3", "辅助性"}})},
        {{"RAG05"}, Fixed({{"1", "连续"}, {"2", "间断"}, {"3", "分断"}})},
        {{"RAG08"},
         Fixed({{"1", "根治性"},
                {"2", "姑息性"},
                {"3", "新辅助性"},
                {"4", "辅助性"},
                {"5", "新药试用"},
                {"6", "其他"}})},
    };
}

// The rows "修改住院基本信息" unlocks.
const char* const kBaseRows[] = {"VAA04", "VAE19", "VAA05", "VAE11", "InDept", "OutDept", "VAE27"};

} // namespace

TfrmQNPatient_VAM1_Edit::TfrmQNPatient_VAM1_Edit(QWidget* parent) : TCForm(parent) {
    setWindowTitle(QStringLiteral("首页编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    // Each toolbar action goes through AddAction, which catches exceptions from its slot and shows
    // them, so the slots below may throw.
    tools->addAction(AddAction(QStringLiteral("Action_Save"), QStringLiteral("保存"),
                               QKeySequence(Qt::Key_F5), &TfrmQNPatient_VAM1_Edit::Save));
    tools->addAction(AddAction(QStringLiteral("Action_Archive"), QStringLiteral("归档"),
                               QKeySequence(Qt::CTRL | Qt::Key_N), &TfrmQNPatient_VAM1_Edit::Archive));
    tools->addAction(AddAction(QStringLiteral("Action_Prior"), QStringLiteral("上一页"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmQNPatient_VAM1_Edit::PriorPage));
    tools->addAction(AddAction(QStringLiteral("Action_Next"), QStringLiteral("下一页"),
                               QKeySequence(Qt::CTRL | Qt::Key_Y), &TfrmQNPatient_VAM1_Edit::NextPage));
    tools->addAction(AddAction(QStringLiteral("Action_Print"), QStringLiteral("打印"),
                               QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmQNPatient_VAM1_Edit::Print));
    tools->addAction(AddAction(QStringLiteral("Action_Costs"), QStringLiteral("获取住院费用"), QKeySequence(),
                               &TfrmQNPatient_VAM1_Edit::ReloadCosts));
    // The three diagnosis modes are checkable items in one QActionGroup, so only one stays
    // checked. Catalogue starts checked, matching the mode that Load resets to.
    auto* modes = new QMenu(this);
    auto* group = new QActionGroup(this);
    const std::pair<TDiagnosisMode, const char*> modeItems[] = {{TDiagnosisMode::Catalogue, "ICD10诊断"},
                                                                {TDiagnosisMode::Custom, "自定义诊断"},
                                                                {TDiagnosisMode::FreeText, "手工输入诊断"}};
    for (const auto& [mode, caption] : modeItems) {
        QAction* item = modes->addAction(QString::fromUtf8(caption));
        item->setCheckable(true);
        item->setChecked(mode == TDiagnosisMode::Catalogue);
        // The object name Action_Mode<n> is what SetDiagnosisMode searches for to check the item
        // from code.
        item->setObjectName(QStringLiteral("Action_Mode%1").arg(int(mode)));
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, mode] { SetDiagnosisMode(mode); });
    }
    auto* modeButton = new QToolButton(tools);
    modeButton->setText(QStringLiteral("诊断"));
    modeButton->setMenu(modes);
    modeButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(modeButton);
    tools->addAction(AddAction(QStringLiteral("Action_Close"), QStringLiteral("关闭"),
                               QKeySequence(Qt::CTRL | Qt::Key_E), &TfrmQNPatient_VAM1_Edit::CloseAsking));
    // These two actions have no slot. Only their visibility matters, because ApplyRights sets it
    // from the user's rights, and Load and the saves read isVisible() as the permission.
    updateBase_ = AddAction(QStringLiteral("Act_UpdateBase"), QStringLiteral("修改住院基本信息"),
                            QKeySequence(), nullptr);
    updateDischarge_ =
        AddAction(QStringLiteral("Act_UpdateVAE26"), QStringLiteral("修改出院日期"), QKeySequence(), nullptr);
    tools->addAction(updateBase_);
    tools->addAction(updateDischarge_);

    pages_ = new QTabWidget(this);
    layout->addWidget(pages_, 1);
    TMemTable& page = record_.Page();
    AddEditorTab(QStringLiteral("基本信息"), BuildBasicRows, page);
    // This hidden VBP1 grid is replaced in sectionGrids_ by the one added to the transfers tab
    // below, since insert overwrites the key. Picks and Insert therefore act through the visible
    // grid.
    AddSectionGrid(pages_->widget(0), QStringLiteral("VBP1"), QString())
        ->hide(); // kept for the transfers tab
    TQnEditorGrid* western = AddEditorTab(QStringLiteral("西医诊断"), BuildWesternRows, page);
    AddSectionGrid(western->parentWidget(), QStringLiteral("WVAO1"), QStringLiteral("其他诊断"));
    TQnEditorGrid* traditional = AddEditorTab(QStringLiteral("中医诊断"), BuildTraditionalRows, page);
    AddSectionGrid(traditional->parentWidget(), QStringLiteral("CVAO1"), QStringLiteral("其他诊断"));
    TQnEditorGrid* course = AddEditorTab(QStringLiteral("住院情况"), BuildCourseRows, page);
    AddSectionGrid(course->parentWidget(), QStringLiteral("RAB1"), QStringLiteral("手术记录"));
    AddSectionGrid(course->parentWidget(), QStringLiteral("VAN1"), QStringLiteral("过敏记录"));
    AddSectionGrid(course->parentWidget(), QStringLiteral("RAA1"), QStringLiteral("转科记录"));
    auto* transfers = new QWidget(pages_);
    // The layout installs itself on the widget, and AddSectionGrid reads it back with a
    // static_cast to QVBoxLayout. Every page handed to it needs this layout first.
    new QVBoxLayout(transfers);
    AddSectionGrid(transfers, QStringLiteral("VBP1"), QStringLiteral("病人转科"));
    // The transfers tab's index is kept so ShowTransfersTab can show or hide it without searching.
    transfersTab_ = pages_->addTab(transfers, QStringLiteral("病人转科"));
    auto* costs = new QWidget(pages_);
    new QVBoxLayout(costs);
    AddSectionGrid(costs, QStringLiteral("RAI1"), QString());
    pages_->addTab(costs, QStringLiteral("住院费用"));
    TQnEditorGrid* maternity =
        AddEditorTab(QStringLiteral("妇婴卡"), BuildMaternityRows, record_.Section(QStringLiteral("RAC1")));
    AddSectionGrid(maternity->parentWidget(), QStringLiteral("RAD1"), QStringLiteral("婴儿信息"));
    AddSectionGrid(maternity->parentWidget(), QStringLiteral("RAE1"), QStringLiteral("婴儿诊断信息"));
    TQnEditorGrid* tumour =
        AddEditorTab(QStringLiteral("肿瘤卡"), BuildTumourRows, record_.Section(QStringLiteral("RAG1")));
    AddSectionGrid(tumour->parentWidget(), QStringLiteral("RAF1"), QStringLiteral("放疗"));
    AddSectionGrid(tumour->parentWidget(), QStringLiteral("RAH1"), QStringLiteral("化疗"));
    // The transfers tab stays hidden until VAM04 reads "1", either on load or when the box is
    // ticked.
    pages_->setTabVisible(transfersTab_, false);
    // WatchRules looks grids up by their captions, so it has to run after every tab exists.
    WatchRules();
    resize(1000, 700);
}

TfrmQNPatient_VAM1_Edit::~TfrmQNPatient_VAM1_Edit() = default;

// Creates a window-wide shortcut action, registers it on the window, and records it for Action.
// With a slot, EQnSilentAbort is swallowed and any other std::exception is shown as an error. With
// a null slot, nothing is connected.
QAction* TfrmQNPatient_VAM1_Edit::AddAction(const QString& name, const QString& caption,
                                            const QKeySequence& keys,
                                            void (TfrmQNPatient_VAM1_Edit::*slot)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    if (slot)
        connect(action, &QAction::triggered, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const EQnSilentAbort&) {
            } catch (const std::exception& e) {
                ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
            }
        });
    actions_.append(action);
    return action;
}

// A linear search by object name that returns nullptr for an unknown name. SetParams dereferences
// the result, so the names it asks for must match those given in the constructor.
QAction* TfrmQNPatient_VAM1_Edit::Action(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// The caption is the grid's key in grids_ and its object name. Load and WatchRules find grids by
// these exact captions. The editor grid takes stretch 2, and section grids added later take 1
// each.
TQnEditorGrid* TfrmQNPatient_VAM1_Edit::AddEditorTab(const QString& caption, void (*build)(TQnEditorGrid&),
                                                     TMemTable& table) {
    auto* tab = new QWidget(pages_);
    auto* layout = new QVBoxLayout(tab);
    auto* grid = new TQnEditorGrid(tab);
    grid->setObjectName(caption);
    build(*grid);
    layout->addWidget(grid, 2);
    pages_->addTab(tab, caption);
    grids_.insert(caption, grid);
    (void)table;
    // A click on a row's button runs Pick for that field, and errors from the pick are shown here
    // rather than escaping the signal.
    connect(grid, &TQnEditorGrid::ButtonClicked, this, [this](const QString& field) {
        try {
            Pick(field);
        } catch (const EQnSilentAbort&) {
        } catch (const std::exception& e) {
            ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        }
    });
    connect(grid, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsg(message, kCaption, qn::mb::IconError); });
    return grid;
}

// Puts an optional caption label and an editable grid over the record's section into the page's
// vertical layout, keyed by section name. The filter on the grid's view routes focus and key
// events to eventFilter.
TQnDataGrid* TfrmQNPatient_VAM1_Edit::AddSectionGrid(QWidget* page, const QString& section,
                                                     const QString& caption) {
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, page));
    auto* grid = new TQnDataGrid(record_.Section(section), page);
    grid->setObjectName(section);
    grid->SetColumns(SectionColumns(section));
    grid->SetEditing(true);
    grid->View()->installEventFilter(this);
    layout->addWidget(grid, 1);
    sectionGrids_.insert(section, grid);
    return grid;
}

// A parameter that is not an integer leaves stay 0. Archive is hidden and Save enabled on every
// call.
void TfrmQNPatient_VAM1_Edit::SetParams(const QString& param) {
    TCForm::SetParams(param);
    bool ok = false;
    const int visit = param.trimmed().toInt(&ok);
    record_.SetVisitId(ok ? visit : 0);
    Action(QStringLiteral("Action_Archive"))->setVisible(false);
    Action(QStringLiteral("Action_Save"))->setEnabled(true);
}

// An error while opening is shown, and the window stays open.
void TfrmQNPatient_VAM1_Edit::FirstShow() {
    TCForm::FirstShow();
    try {
        Open();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

void TfrmQNPatient_VAM1_Edit::Open() {
    ApplyRights();
    Load();
}

// Both actions stay hidden unless module right 1 is positive. Only then does each show according
// to its own right.
void TfrmQNPatient_VAM1_Edit::ApplyRights() {
    updateBase_->setVisible(false);
    updateDischarge_->setVisible(false);
    if (Privileges().HasModuleRight(1) > 0) {
        updateBase_->setVisible(Privileges().HasRight(QStringLiteral("Act_UpdateBase")));
        updateDischarge_->setVisible(Privileges().HasRight(QStringLiteral("Act_UpdateVAE26")));
    }
}

// The record is loaded before any grid is bound, so the grids see the new tables. The card tabs
// get a posted blank row when empty so their editors have a row. Value lists are filled after
// binding, and the read-only switches come last because they read both the rights and the loaded
// values.
void TfrmQNPatient_VAM1_Edit::Load() {
    pages_->setCurrentIndex(0);
    record_.Load(record_.VisitId());
    record_.ApplyNumberParameter(TFrontPageRecord::NumberFromInpatientNumber());
    for (auto it = grids_.begin(); it != grids_.end(); ++it) {
        // The two card tabs are bound to their own sections, and every other editor grid shares
        // the page row.
        const bool card = it.key() == u"妇婴卡" || it.key() == u"肿瘤卡";
        TMemTable& table = it.key() == u"妇婴卡"   ? record_.Section(QStringLiteral("RAC1"))
                           : it.key() == u"肿瘤卡" ? record_.Section(QStringLiteral("RAG1"))
                                                   : record_.Page();
        if (card && table.IsEmpty()) {
            table.Append();
            table.Post();
        }
        it.value()->SetDataSet(&table);
    }
    LoadValueLists();
    mode_ = TDiagnosisMode::Catalogue;
    ShowTransfersTab(record_.Text(QStringLiteral("VAM04")) == u"1");
    // The visibility of the 修改住院基本信息 action stands for the right. Without it, every row in
    // kBaseRows is read-only.
    const bool base = updateBase_->isVisible();
    for (const char* row : kBaseRows)
        grids_.value(QStringLiteral("基本信息"))->SetRowReadOnly(QString::fromLatin1(row), !base);
    grids_.value(QStringLiteral("基本信息"))
        ->SetRowReadOnly(QStringLiteral("VAE26"), !updateDischarge_->isVisible());
    // The follow-up period and unit can be edited only while VAE35 is ticked ("1").
    const bool followUp = record_.Text(QStringLiteral("VAE35")) == u"1";
    grids_.value(QStringLiteral("住院情况"))->SetRowReadOnly(QStringLiteral("VAE36"), !followUp);
    grids_.value(QStringLiteral("住院情况"))->SetRowReadOnly(QStringLiteral("VAE37"), !followUp);
}

// Each dictionary's script is opened into a temporary table and turned into a value list. The list
// is given to every editor grid that has the field as a row and every section grid that has the
// key as a column.
void TfrmQNPatient_VAM1_Edit::LoadValueLists() {
    TCoreDM& dm = RequireCoreDM();
    for (const TDictionary& d : kDictionaries) {
        TMemTable table;
        dm.OpenScriptToTable(table, d.script, false, true, false);
        const TValueList list =
            ValueListFromTable(table, QString::fromLatin1(d.key), QString::fromLatin1(d.display));
        const QString field = QString::fromLatin1(d.field);
        for (TQnEditorGrid* grid : grids_)
            if (grid->RowOf(field) >= 0)
                grid->SetValueList(field, list);
        // The sections' grids hold the dictionary's own code field (ABX01 of a further diagnosis).
        const QString key = QString::fromLatin1(d.key);
        for (TQnDataGrid* grid : sectionGrids_)
            if (grid->ColumnOf(key) >= 0)
                grid->SetColumnValues(key, list);
    }
    // WVAO1's kinds are 3, 5 and 10. Inserting at index 2 gives CVAO1 the kinds 3, 5, 7 and 10,
    // with 7 before 10.
    TValueList kinds = Fixed({{"3", "其他诊断"}, {"5", "医院感染"}, {"10", "并发症"}});
    sectionGrids_.value(QStringLiteral("WVAO1"))->SetColumnValues(QStringLiteral("VAO11"), kinds);
    kinds.items.insert(2, {QStringLiteral("7"), QStringLiteral("损伤中度外部因素")});
    sectionGrids_.value(QStringLiteral("CVAO1"))->SetColumnValues(QStringLiteral("VAO11"), kinds);
    for (const auto& [fields, list] : FixedLists())
        for (const QString& field : fields)
            for (TQnEditorGrid* grid : grids_)
                if (grid->RowOf(field) >= 0)
                    grid->SetValueList(field, list);
}

// Connects the cross-field rules. Each rule reads the record's current values, not the signal's,
// so it works on what has been posted to the page row.
void TfrmQNPatient_VAM1_Edit::WatchRules() {
    TQnEditorGrid* course = grids_.value(QStringLiteral("住院情况"));
    // The validator throws EQnError with the refusal text. With 3 rescues, 4 successes is refused
    // and 3 is accepted, and an empty rescue count counts as 0.
    course->SetValidator(QStringLiteral("VAE34"), [this](const QVariant& value) {
        const QString refusal =
            frontpage::RescueRefusal(record_.Text(QStringLiteral("VAE33")), value.toString());
        if (!refusal.isEmpty())
            throw EQnError(refusal);
    });
    connect(course, &TQnEditorGrid::ValueChanged, this, [this, course](const QString& field) {
        if (field == u"VAE35") {
            const bool ticked = record_.Text(QStringLiteral("VAE35")) == u"1";
            course->SetRowReadOnly(QStringLiteral("VAE36"), !ticked);
            course->SetRowReadOnly(QStringLiteral("VAE37"), !ticked);
            // Unticking follow-up clears the period and unit through the record, so no stale
            // values get saved.
            if (!ticked)
                record_.ClearFollowUp();
        }
    });
    TQnEditorGrid* western = grids_.value(QStringLiteral("西医诊断"));
    // The discharge-condition rule runs when the cursor leaves the ABX01C row, not on each change.
    connect(western, &TQnEditorGrid::RowLeft, this, [this](const QString& field) {
        if (field == u"ABX01C")
            record_.DischargeConditionLeft();
    });
    connect(grids_.value(QStringLiteral("基本信息")), &TQnEditorGrid::ValueChanged, this,
            [this](const QString& field) {
                if (field == u"VAM04")
                    ShowTransfersTab(record_.Text(QStringLiteral("VAM04")) == u"1");
            });
}

void TfrmQNPatient_VAM1_Edit::ShowTransfersTab(bool shown) {
    pages_->setTabVisible(transfersTab_, shown);
}

void TfrmQNPatient_VAM1_Edit::SetDiagnosisMode(TDiagnosisMode mode) {
    mode_ = mode;
    // findChild searches recursively, so it reaches the mode items that are children of the menu.
    if (QAction* item = findChild<QAction*>(QStringLiteral("Action_Mode%1").arg(int(mode))))
        item->setChecked(true);
}

// Checks in order: the cause of death, then the diagnosis rows, then the page pickers. A field
// with none of these does nothing. An empty argument list uses the simple pick.
void TfrmQNPatient_VAM1_Edit::Pick(const QString& field) {
    if (field == u"VAM38") {
        PickCauseOfDeath();
        return;
    }
    if (const frontpage::TDiagnosisRow* row = frontpage::DiagnosisRowOf(field)) {
        PickDiagnosis(*row, field == row->Icd, field);
        return;
    }
    const TRecordPicker* picker = frontpage::PagePickerOf(field);
    if (!picker)
        return;
    TMemTable& page = record_.Page();
    const QString search = page.FieldByName(field).AsString().trimmed();
    const TArgList listB = PickerArguments(*picker, page);
    const bool picked =
        listB.isEmpty()
            ? DataPicker().PickSimple(this, picker->pickerNo, search, picker->mode)
            : DataPicker().Pick(this, picker->pickerNo, search, picker->mode, QString(), {}, listB);
    if (picked)
        CopyPickedRow(page, *picker, [](const QString& name) { return DataPicker().PickedText(name); });
}

void TfrmQNPatient_VAM1_Edit::PickDiagnosis(const frontpage::TDiagnosisRow& row, bool icdOnly,
                                            const QString& field) {
    PickDiagnosisIn(record_.Page(), row, icdOnly, field);
}

// Picks a diagnosis for a row of any table, either the page or a further-diagnosis section, and
// writes the result through frontpage::ApplyIcd or ApplyDiagnosis.
void TfrmQNPatient_VAM1_Edit::PickDiagnosisIn(TMemTable& page, const frontpage::TDiagnosisRow& row,
                                              bool icdOnly, const QString& field) {
    const QString search = page.FieldByName(field).AsString().trimmed();
    // An empty BAK01 gives a null id rather than 0.
    const auto chosenFromCatalogue = [] {
        const QString id = DataPicker().PickedText(QStringLiteral("BAK01"));
        return frontpage::TChosenDiagnosis{id.isEmpty() ? QVariant() : QVariant(id.toLongLong()),
                                           DataPicker().PickedText(QStringLiteral("BAK02")),
                                           DataPicker().PickedText(QStringLiteral("BAK05"))};
    };
    // Catalogue-only rows and code picks ignore the chosen mode. Only a name pick on an ordinary
    // row follows the menu.
    const TDiagnosisMode mode = row.CatalogueOnly || icdOnly ? TDiagnosisMode::Catalogue : mode_;
    const bool traditionalIcd = icdOnly && (row.Icd == u"ICD10E" || row.Icd == u"ICD10F");
    // A catalogue-only row uses kCatalogueOnlyMode, a code pick on ICD10E or ICD10F uses 1, and
    // everything else uses kPickMode.
    const int options = row.CatalogueOnly ? kCatalogueOnlyMode : traditionalIcd ? 1 : kPickMode;
    switch (mode) {
    case TDiagnosisMode::Catalogue:
        if (!DataPicker().Pick(this, 8027, search, options, QString(), {}, {row.Filter}))
            return;
        if (icdOnly)
            frontpage::ApplyIcd(page, row, chosenFromCatalogue());
        else
            frontpage::ApplyDiagnosis(page, row, mode, chosenFromCatalogue());
        break;
    case TDiagnosisMode::Custom: {
        // The custom list is searched on CAM04 with the typed text wrapped in % as a quoted
        // pattern.
        if (!DataPicker().Pick(this, 1757, search, kPickMode, QStringLiteral("CAM04"), {search},
                               {qn::QuotedStr(QStringLiteral("%") + search + QStringLiteral("%")), 1}))
            return;
        const QString id = DataPicker().PickedText(QStringLiteral("BAK01"));
        frontpage::ApplyDiagnosis(page, row, mode,
                                  {id.isEmpty() ? QVariant() : QVariant(id.toLongLong()),
                                   DataPicker().PickedText(QStringLiteral("BAK02")),
                                   DataPicker().PickedText(QStringLiteral("CAM04"))});
        break;
    }
    case TDiagnosisMode::FreeText:
        // Free text picks nothing: the typed text becomes the diagnosis, with no id or code.
        frontpage::ApplyDiagnosis(page, row, mode, {QVariant(), QString(), search});
        break;
    }
}

bool TfrmQNPatient_VAM1_Edit::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the operations grid starts a row only when the RAB1 table is open and has no
    // rows.
    if (event->type() == QEvent::FocusIn && watched == sectionGrids_.value(QStringLiteral("RAB1"))->View() &&
        record_.Section(QStringLiteral("RAB1")).Active() &&
        record_.Section(QStringLiteral("RAB1")).IsEmpty()) {
        record_.AppendRow(QStringLiteral("RAB1")); // entering the operations with none starts one
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Insert appends a row to any section except the costs, and the key is consumed.
        if (key == Qt::Key_Insert) {
            for (auto it = sectionGrids_.begin(); it != sectionGrids_.end(); ++it)
                if (it.value()->View() == watched && it.key() != u"RAI1") {
                    record_.AppendRow(it.key());
                    return true;
                }
        }
        for (auto it = sectionGrids_.begin(); it != sectionGrids_.end(); ++it) {
            QTableView* view = it.value()->View();
            // Only Enter on a valid cell of a section view reaches the picker. Any other key falls
            // through to TCForm.
            if (view != watched || (key != Qt::Key_Return && key != Qt::Key_Enter) ||
                !view->currentIndex().isValid())
                continue;
            const QString field = it.value()->Column(view->currentIndex().column()).FieldName;
            // Enter in a picker cell with a typed text runs the cell's picker.
            if (record_.Section(it.key()).FieldByName(field).AsString().trimmed().isEmpty() &&
                it.key() != u"RAD1")
                return false;
            try {
                PickInSection(it.key(), field);
            } catch (const EQnSilentAbort&) {
            } catch (const std::exception& e) {
                ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
            }
            // Returning false after the pick lets the view still handle Enter itself.
            return false;
        }
    }
    return TCForm::eventFilter(watched, event);
}

// Further diagnoses go to their own picker, and other sections use the picker that
// frontpage::SectionPickerOf gives for the cell. An empty table that is not being edited has no
// row to fill, so nothing happens.
void TfrmQNPatient_VAM1_Edit::PickInSection(const QString& section, const QString& field) {
    if (section == u"WVAO1" || section == u"CVAO1") {
        PickFurtherDiagnosis(section, field);
        return;
    }
    const frontpage::TSectionPicker* picker = frontpage::SectionPickerOf(section, field);
    if (!picker)
        return;
    TMemTable& table = record_.Section(section);
    if (table.IsEmpty() && !table.Editing())
        return;
    const QString text = table.FieldByName(field).AsString();
    // The picker's optional functions turn the cell text into the search and the argument lists.
    // Without them, the trimmed text is searched.
    const QString search = picker->search ? picker->search(text) : text.trimmed();
    const TArgList listA = picker->listA ? picker->listA(text) : TArgList();
    const TArgList listB = picker->listB ? picker->listB(text) : TArgList();
    const bool picked =
        listA.isEmpty() && listB.isEmpty()
            ? DataPicker().PickSimple(this, picker->pickerNo, search, picker->mode)
            : DataPicker().Pick(this, picker->pickerNo, search, picker->mode, picker->keyField, listA, listB);
    if (!picked)
        return;
    // A TRecordPicker carrying only the copy list, so CopyPickedRow can be reused for a section.
    TRecordPicker copies;
    copies.copies = picker->copies;
    CopyPickedRow(table, copies, [](const QString& name) { return DataPicker().PickedText(name); });
}

void TfrmQNPatient_VAM1_Edit::PickFurtherDiagnosis(const QString& section, const QString& field) {
    TMemTable& table = record_.Section(section);
    if (table.IsEmpty() && !table.Editing())
        return;
    const bool traditional = section == u"CVAO1";
    // The diagnosis row depends on the current row's kind (VAO11) and on whether the section is
    // the traditional one.
    const frontpage::TDiagnosisRow row =
        frontpage::FurtherDiagnosisRow(traditional, table.FieldByName(QStringLiteral("VAO11")).AsInteger());
    // The field is matched case-insensitively, but the code-only flag uses an exact comparison
    // with row.Icd.
    if (field.compare(row.Name, Qt::CaseInsensitive) == 0 || field.compare(row.Icd, Qt::CaseInsensitive) == 0)
        PickDiagnosisIn(table, row, field == row.Icd, field);
}

void TfrmQNPatient_VAM1_Edit::PickCauseOfDeath() {
    TMemTable& page = record_.Page();
    const QString search = page.FieldByName(QStringLiteral("VAM38")).AsString().trimmed();
    // Searches the catalogue filtered by 'D' and stores the chosen name through SetPageValue,
    // which also posts it.
    if (DataPicker().Pick(this, 8027, search, kCatalogueOnlyMode, QString(), {}, {QStringLiteral("'D'")}))
        record_.SetPageValue(QStringLiteral("VAM38"), DataPicker().PickedText(QStringLiteral("BAK05")));
}

// Moves to the next visible, enabled tab, wrapping around. With 8 tabs, current 3 and tab 4
// hidden, step 1 skips 4 and step 2 selects 5. If none qualifies, the current tab stays.
void TfrmQNPatient_VAM1_Edit::NextPage() {
    const int count = pages_->count();
    for (int step = 1; step <= count; ++step) {
        const int i = (pages_->currentIndex() + step) % count;
        if (pages_->isTabVisible(i) && pages_->isTabEnabled(i)) {
            pages_->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmQNPatient_VAM1_Edit::PriorPage() {
    const int count = pages_->count();
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the index non-negative. From tab 0 with 8 tabs, step 1 gives
        // (0-1+8)%8 = 7.
        const int i = (pages_->currentIndex() - step + count) % count;
        if (pages_->isTabVisible(i) && pages_->isTabEnabled(i)) {
            pages_->setCurrentIndex(i);
            return;
        }
    }
}

void TfrmQNPatient_VAM1_Edit::ReloadCosts() {
    record_.ReloadCosts();
}

// Stops without saving if any editor grid refuses to leave its current row. A database refusal is
// shown and returns false, and the window keeps its edits.
bool TfrmQNPatient_VAM1_Edit::SaveAndTell(bool archive, bool withTransfers, const QString& done) {
    for (TQnEditorGrid* grid : grids_)
        if (!grid->LeaveCurrentRow())
            return false;
    try {
        record_.Save(archive, withTransfers, updateDischarge_->isVisible());
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return false;
    }
    ShowMsg(done, kCaption, qn::mb::IconInformation);
    return true;
}

// Saves with the transfer records included and closes only after success.
void TfrmQNPatient_VAM1_Edit::Save() {
    if (SaveAndTell(false, true, QStringLiteral("操作成功！")))
        close();
}

void TfrmQNPatient_VAM1_Edit::Print() {
    // The page prints as stored, so what is on the screen is saved first.
    for (TQnEditorGrid* grid : grids_)
        if (!grid->LeaveCurrentRow())
            return;
    // A save failure throws to AddAction's handler, so nothing is printed.
    record_.Save(false, true, updateDischarge_->isVisible());
    PrintCodedFrontPage(record_.VisitId());
}

void TfrmQNPatient_VAM1_Edit::Archive() {
    // Here the result of leaving the row is not checked before the number check.
    for (TQnEditorGrid* grid : grids_)
        grid->LeaveCurrentRow();
    if (record_.Text(QStringLiteral("VAA66")).isEmpty())
        throw EQnError(QStringLiteral("病案号不能为空!"));
    if (SaveAndTell(true, true, QStringLiteral("操作成功！")))
        close();
}

void TfrmQNPatient_VAM1_Edit::CloseAsking() {
    const int answer = QnApplication().ShowHostMessage(QStringLiteral("是否保存修改?"), kCaption,
                                                       qn::mb::OkCancel | qn::mb::IconWarning);
    // Any answer other than OK closes without saving.
    if (answer != 1) { // 1: OK
        close();
        return;
    }
    for (TQnEditorGrid* grid : grids_)
        grid->LeaveCurrentRow();
    // The number check comes before the save, so a taken number keeps the window open.
    if (record_.RecordNumberTaken(record_.Text(QStringLiteral("VAA66")))) {
        ShowMsg(QStringLiteral("该病案号已经被使用"), kCaption, qn::mb::IconError);
        return;
    }
    // A failed save keeps the window and its edits: closing would lose what the clerk typed.
    if (SaveAndTell(false, false, QStringLiteral("保存成功!")))
        close();
}
