/*
 * Describes the front page's layout as data. One builder per tab fills a vertical editor grid with
 * captioned categories of rows, and each row names a field, its caption, and optionally its editor
 * kind and flags. SectionColumns gives the field and caption of each column of a section table's
 * grid. The window calls a builder as it creates each tab and SectionColumns as it adds each
 * section grid. Field names here must match the columns of the tables the window later binds,
 * because the window finds rows and columns by these names to attach pickers, value lists,
 * validators and read-only switches.
 */
#include "package/features/frontpage/windows/frontpagelayout.h"

#include "package/ui/grids/editorgrid.h"
#include "package/ui/grids/editorrowlines.h"

namespace {

// Short aliases that keep each row entry on one line: None and ReadOnly are row flags, and the
// rest are editor kinds.
constexpr int None = RowNone;
constexpr int ReadOnly = RowReadOnly;
constexpr auto Text = TEditorKind::Text;
constexpr auto List = TEditorKind::ValueList;
constexpr auto Button = TEditorKind::Button;
constexpr auto Check = TEditorKind::Check;
constexpr auto Integer = TEditorKind::Integer;
constexpr auto Date = TEditorKind::Date;
constexpr auto DateTime = TEditorKind::DateTime;
// The digits-only input mask given to the postcode and telephone rows, converted once from the
// Latin-1 constant.
const QString Digits = QString::fromLatin1(qn::DigitsMask);

} // namespace

// Rows of the 基本信息 tab. The window binds this grid to the page row (VAM1), so every field here
// must be a column of that table. The window's Load then makes the rows in its kBaseRows list, and
// VAE26, editable or read-only according to the user's rights, which overrides the ReadOnly given
// here.
void BuildBasicRows(TQnEditorGrid& grid) {
    // The id that AddCategory returns is what files the rows passed with it to AddEditorRows under
    // this caption.
    const int person = grid.AddCategory(QStringLiteral("个人信息"));
    // Each entry gives a field and a caption, then optionally an editor kind, row flags, an input
    // mask and a further number (18 for VAA15, 6 for the postcodes). Rows that give only the first
    // two leave the rest to AddEditorRows.
    AddEditorRows(grid, person,
                  {{"VAA66", "病案号"},
                   {"VAA04", "住院号", Text, ReadOnly},
                   {"VAE19", "入院次数", Integer, ReadOnly},
                   {"ABJ01", "医疗付款", List},
                   {"IAK05", "医保号"},
                   {"IAA05", "险类名称"},
                   {"VAA05", "姓名", Text, ReadOnly},
                   {"ABW01", "性别", List},
                   {"VAA12", "出生日期", Date},
                   {"VAA10", "年龄", Integer},
                   {"AAU01", "年龄单位", List},
                   {"ACK01", "婚姻状况", List},
                   {"AAT02", "职业", Button},
                   {"ACC02", "国籍", List},
                   {"ABQ02", "民族", List},
                   {"VAA15", "身份证号", Text, None, QString(), 18},
                   {"ABL01", "血型", List},
                   {"VAA78", "RH", List}});
    const int family = grid.AddCategory(QStringLiteral("家庭信息 "));
    AddEditorRows(grid, family,
                  {{"VAE62", "出生地点", Button},
                   {"VAE60", "区域", Button},
                   {"VAE57", "户口地址", Button},
                   {"VAE58", "户籍邮编", Text, None, Digits, 6}});
    const int company = grid.AddCategory(QStringLiteral("单位信息"));
    AddEditorRows(grid, company,
                  {{"BAQ03", "工作单位", Button},
                   {"VAA50", "单位邮编", Text, None, Digits, 6},
                   {"VAE55", "单位电话", Text, None, Digits}});
    const int contact = grid.AddCategory(QStringLiteral("联系人信息"));
    AddEditorRows(grid, contact,
                  {{"VAE68", "联系人姓名"},
                   {"VAE71", "联系人电话"},
                   {"VAE70", "联系人地址", Button},
                   {"AAZ02", "联系人关系", List}});
    // The admission and discharge facts and the day count VAE27 are read-only here. Ticking VAM04
    // shows the window's transfers tab through its ValueChanged handler.
    const int stay = grid.AddCategory(QStringLiteral("住院信息"));
    AddEditorRows(grid, stay,
                  {{"VAE11", "入院时间", DateTime, ReadOnly},
                   {"InDept", "入院科室", Button, ReadOnly},
                   {"VAM02", "入院病室"},
                   {"ABO01", "入院病况", List},
                   {"BCQ04B", "住院床位", Text, ReadOnly},
                   {"ABR01", "入院方式", List},
                   {"VAM04", "有无转科", Check},
                   {"VAM06", "入院前经外院诊治", Check},
                   {"VAE26", "出院日期", DateTime, ReadOnly},
                   {"OutDept", "出院科室", Text, ReadOnly},
                   {"VAM03", "出院病室"},
                   {"VAM87", "术前住院天数", Integer},
                   {"VAE27", "住院天数", Integer, ReadOnly},
                   {"ABV01", "出院方式", List},
                   {"VAE73", "治疗类别", List},
                   {"VAM15", "治疗内容"},
                   {"VAM18", "自制中医药剂", Check},
                   {"VAE83", "备注"}});
}

// Rows of the 西医诊断 tab over the page row. The diagnosis Button rows pair a name field (BAK05x)
// with its code field (ICD10x). The window's Pick looks each one up with
// frontpage::DiagnosisRowOf, and a click on the code row picks from the catalogue only. ABX01C
// takes its choices from the ABX01 dictionary, and leaving it runs the record's
// discharge-condition rule.
void BuildWesternRows(TQnEditorGrid& grid) {
    const int diagnoses = grid.AddCategory(QStringLiteral("诊断信息"));
    AddEditorRows(grid, diagnoses,
                  {{"BCE03A", "门(急)诊医生", Button},
                   {"BAK05A", "门(急)诊诊断", Button},
                   {"ICD10A", "门诊诊断ICD10", Button},
                   {"VAE30", "入院后确诊日期", Date},
                   {"BAK05B", "入院诊断", Button},
                   {"ICD10B", "入院诊断ICD10", Button},
                   {"BAK05C", "主要诊断", Button},
                   {"ICD10C", "主要诊断ICD10", Button},
                   {"ABX01C", "出院情况", List},
                   {"BAK05D", "病理诊断", Button},
                   {"ICD10D", "病理诊断ICD10", Button},
                   {"BAK05H", "损伤中毒外部因素", Button},
                   {"ICD10H", "损伤中毒ICD10", Button},
                   {"BAK05N", "术前诊断", Button},
                   {"ICD10N", "术前诊断ICD", Button},
                   {"BAK05P", "术后诊断", Button},
                   {"ICD10P", "术后诊断ICD", Button},
                   {"BAK05S", "尸检主要诊断", Button},
                   {"ICD10S", "尸检诊断ICD10", Button},
                   {"VAM86", "尸体解剖号"},
                   {"VAM32", "分化程度", List},
                   {"VAM80", "X线号"},
                   {"VAM81", "CT号"},
                   {"VAM84", "MRI号"},
                   {"VAM85", "DSA号"},
                   {"VAM82", "病理号"},
                   {"VAM07", "最高诊断依据", List}});
    // Every row of this category gets the window's fixed agreement list (未做, 符合, 不符合, 不确定), so
    // these fields need the List kind.
    const int agreement = grid.AddCategory(QStringLiteral("诊断符合情况"));
    AddEditorRows(grid, agreement,
                  {{"VAM21", "门诊与出院", List},
                   {"VAM22", "住院与出院", List},
                   {"VAM23", "术前与术后", List},
                   {"VAM24", "临床与病理", List},
                   {"VAM78", "CT与临床", List},
                   {"VAM79", "尸检符合", List},
                   {"VAM25", "放射与病理", List}});
}

// Rows of the 中医诊断 tab, also over the page row. ICD10G is read-only text rather than a Button, so
// unlike the other code rows it has no picker of its own.
void BuildTraditionalRows(TQnEditorGrid& grid) {
    const int diagnoses = grid.AddCategory(QStringLiteral("诊断信息"));
    AddEditorRows(grid, diagnoses,
                  {{"BAK05E", "门(急)诊诊断", Button},
                   {"ICD10E", "门诊诊断ICD10", Button},
                   {"BAK05F", "出院诊断", Button},
                   {"ICD10F", "出院诊断ICD10", Button},
                   {"BAK05G", "门诊证型诊断", Button},
                   {"ICD10G", "证型诊断ICD10", Text, ReadOnly}});
    const int agreement = grid.AddCategory(QStringLiteral("诊断符合情况"));
    // VAM19 and VAM20 share the same fixed agreement list as the western fields.
    AddEditorRows(grid, agreement, {{"VAM19", "门诊与出院", List}, {"VAM20", "入院与出院", List}});
}

// Rows of the 住院情况 tab. The window validates VAE34 against VAE33 with frontpage::RescueRefusal.
// VAE35 switches VAE36 and VAE37 between editable and read-only, and unticking it clears them.
// VAM38 opens the cause-of-death picker, not a page picker. The List rows here get fixed lists in
// the window.
void BuildCourseRows(TQnEditorGrid& grid) {
    const int course = grid.AddCategory(QStringLiteral("住院情况"));
    AddEditorRows(
        grid, course,
        {{"VAM08", "HBsAg", List},           {"VAM09", "HCV-AB", List},       {"VAM10", "HIV-AB", List},
         {"VAE33", "抢救次数", Integer},     {"VAE34", "成功次数", Integer},  {"VAM17", "抢救方法", List},
         {"VAM12", "住院期出现危重", Check}, {"VAM13", "急诊", Check},        {"VAM11", "疑难情况", Check},
         {"VAM38", "死亡原因", Button},      {"VAM39", "死亡时间", DateTime}, {"VAE38", "尸检", Check},
         {"VAM40", "本院第一例", Check},     {"VAM41", "首例治疗", Check},    {"VAM42", "首例检查", Check},
         {"VAM43", "首例诊断", Check},       {"VAE35", "随诊", Check},        {"VAE36", "随诊周期", Integer},
         {"VAE37", "随诊单位", List},        {"VAM45", "示教病例", Check},    {"VAM46", "科研病例", Check},
         {"VAM49", "输液反应", List},        {"VAM55", "院际会诊", Check},    {"VAM56", "远程会诊", Check},
         {"VAM47", "输血前9项检查", List},   {"VAM48", "输血反应", Check},    {"VAM37", "中度烧伤", Check},
         {"VAM66", "部分病种", Check}});
    // The transfusion amounts are plain text rows with no kind, mask or list.
    const int blood = grid.AddCategory(QStringLiteral("输血品种"));
    AddEditorRows(grid, blood,
                  {{"VAM50", "1.红细胞"},
                   {"VAM51", "2.血小板"},
                   {"VAM52", "3.血浆"},
                   {"VAM53", "4.全血"},
                   {"VAM54", "5.其他"}});
    // Integer counts whose captions mark the unit: hours (时) for the first and fifth, days (日) for
    // the others.
    const int nursing = grid.AddCategory(QStringLiteral("护理等级"));
    AddEditorRows(grid, nursing,
                  {{"VAM57", "1.特级(时)", Integer},
                   {"VAM58", "2.I级(日)", Integer},
                   {"VAM59", "3.II级(日)", Integer},
                   {"VAM60", "4.III级(日)", Integer},
                   {"VAM61", "5.重症监护(时)", Integer},
                   {"VAM62", "6.特护(日)", Integer}});
    // VAM72, VAM73, VAM76 and VAM77 get fixed lists in the window. VAM74 is free text.
    const int antibiotics = grid.AddCategory(QStringLiteral("抗生素"));
    AddEditorRows(grid, antibiotics,
                  {{"VAM64", "使用抗生素", Check},
                   {"VAM74", "抗生素种类"},
                   {"VAM72", "使用抗生素目的", List},
                   {"VAM73", "使用抗生素方案", List},
                   {"VAM75", "使用天数", Integer},
                   {"VAM76", "并发症", List},
                   {"VAM77", "合并症", List}});
    // The staff Button rows open the pickers that frontpage::PagePickerOf gives for their field.
    // VAM33 takes the fixed 甲/乙/丙 list.
    const int staff = grid.AddCategory(QStringLiteral("医务人员"));
    AddEditorRows(grid, staff,
                  {{"VAM26", "科主任", Button},
                   {"VAM27", "副主任医师", Button},
                   {"VAM31", "主治医师", Button},
                   {"BCE03C", "住院医师", Button},
                   {"VAM28", "进修医师", Button},
                   {"VAM29", "研究生实习医师", Button},
                   {"VAM30", "实习医师", Button},
                   {"BCE03", "护士长", Button},
                   {"VAM68", "编码员", Button},
                   {"VAM70", "创建者", Button},
                   {"VAM33", "病案质量", List},
                   {"VAM34", "质控医师", Button},
                   {"VAM35", "质控护士", Button},
                   {"VAM36", "质控日期", Date},
                   {"VAM71", "创建日期", Date}});
}

// Rows of the 妇婴卡 tab. The window binds them to the RAC1 section, not the page row. When RAC1 is
// empty, Load appends and posts a blank row so the grid has one to edit.
void BuildMaternityRows(TQnEditorGrid& grid) {
    const int card = grid.AddCategory(QStringLiteral("妇婴卡"));
    AddEditorRows(grid, card,
                  {{"RAC01", "分娩时间", DateTime},
                   {"RAC02", "产检次数", Integer},
                   {"RAC03", "孕次", Integer},
                   {"RAC04", "胎次", Integer},
                   {"RAC05", "胎数", Integer},
                   {"RAC06", "孕周", Integer},
                   {"RAC07", "第一产时"},
                   {"RAC08", "第二产时"},
                   {"RAC09", "第三产时"},
                   {"RAC10", "总产程时间"},
                   {"RAC11", "产后出血量"}});
}

// Rows of the 肿瘤卡 tab, bound to the RAG1 section in the same way as the maternity card.
void BuildTumourRows(TQnEditorGrid& grid) {
    const int card = grid.AddCategory(QStringLiteral("肿瘤卡"));
    AddEditorRows(grid, card,
                  {{"RAG02", "肿瘤病理分期码"},
                   {"RAG03", "新发肿瘤", List},
                   {"RAG04", "放疗方式", List},
                   {"RAG05", "放疗程式", List},
                   {"RAG06", "分割方式"},
                   {"RAG07", "放疗装置"},
                   {"RAG08", "化疗方式", List},
                   {"RAG09", "化疗方法"}});
}

// Builds the columns for the section grids. Field names are stored as Latin-1 and captions as
// UTF-8, since the literals hold Chinese text. The window's eventFilter reads FieldName back from
// the current column to choose the picker. LoadValueLists attaches dictionaries to any column
// named like a dictionary key, such as ABX01, AAB01 and ABD01.
QList<TQnGridColumn> SectionColumns(const QString& section) {
    // A function-local static, so the table is built once on first call. Any section absent from
    // it yields no columns.
    static const QHash<QString, QList<std::pair<const char*, const char*>>> columns{
        {QStringLiteral("WVAO1"),
         {{"VAO11", "诊断分类"},
          {"BAK05", "出院诊断"},
          {"BAK02", "ICD10"},
          {"ABX01", "出院情况"},
          {"VAO19", "发生(现)日期"},
          {"VAO18", "疑诊"}}},
        {QStringLiteral("CVAO1"),
         {{"VAO11", "诊断分类"},
          {"BAK05", "出院诊断"},
          {"BAK02", "ICD10"},
          {"ABX01", "出院情况"},
          {"VAO19", "发生(现)日期"},
          {"VAO18", "疑珍"}}},
        {QStringLiteral("VBP1"), {{"BCK03", "转科科别"}, {"VBP06", "转科日期"}}},
        {QStringLiteral("RAB1"),
         {{"RAB03", "手术日期"},
          {"BAK05", "手术名称"},
          {"BAK02", "ICD编码"},
          {"BCE03A", "术者"},
          {"BCE03B", "I助"},
          {"BCE03C", "II助"},
          {"RAB09", "麻醉方式"},
          {"AAB01", "切口等级"},
          {"ABD01", "愈合等级"},
          {"BCE03D", "麻醉医师"}}},
        {QStringLiteral("VAN1"), {{"VAN09", "记录时间"}, {"BBX05", "过敏药物"}}},
        {QStringLiteral("RAI1"), {{"ABA02", "费用类别"}, {"RAI04", "金额"}}},
        {QStringLiteral("RAA1"), {{"RAA06", "转科日期"}, {"BCK03A", "转入科室"}, {"BCK03B", "转入病区"}}},
        {QStringLiteral("RAD1"),
         {{"VAP01", "产科登记婴儿ID"},
          {"ROWNR", "次序"},
          {"RAD05", "姓名"},
          {"ABW01", "性别"},
          {"RAD07", "生日"},
          {"RAD08", "畸形"},
          {"RAD20", "分娩结果"},
          {"RAD21", "身长"},
          {"RAD22", "体重"},
          {"RAD23", "婴儿转归"},
          {"RAD25", "Apgar评分(1分钟)"},
          {"RAD31", "抢救次数"},
          {"RAD33", "成功次数"},
          {"RAD35", "死亡时间"}}},
        {QStringLiteral("RAE1"), {{"ROWNR", "婴儿次序"}, {"BAK05", "疾病名称"}, {"RAE05", "疗效"}}},
        {QStringLiteral("RAF1"),
         {{"RAF03", "放疗装置"},
          {"BGL01", "项目号"},
          {"RAF05", "名称"},
          {"RAF06", "剂量"},
          {"RAF07", "次数"},
          {"RAF08", "天数"},
          {"RAF09", "开始日期"},
          {"RAF10", "结束日期"}}},
        {QStringLiteral("RAH1"),
         {{"RAH03", "化疗方案"},
          {"RAH04", "起始日期"},
          {"RAH05", "终止日期"},
          {"BBY04", "药物ID"},
          {"RAH06", "药物名称"},
          {"RAH07", "药物剂量"},
          {"RAH08", "疗程"},
          {"RAH09", "疗效"}}},
    };
    QList<TQnGridColumn> result;
    // QHash::value returns an empty list for an unknown section, so the loop then adds nothing.
    for (const auto& [field, caption] : columns.value(section)) {
        TQnGridColumn column;
        column.FieldName = QString::fromLatin1(field);
        column.Caption = QString::fromUtf8(caption);
        // The width is chosen by caption length in UTF-16 units. For example, "ICD10" (5) and
        // "发生(现)日期" (7) get 120, while "术者" (2) and "金额" (2) get 90.
        column.Width = column.Caption.size() > 4 ? 120 : 90;
        result.append(column);
    }
    return result;
}
