/*
 * Seeds the coding catalogue tables from the static tables below, grouped by kGroups, where each
 * group has a target table and a one-letter kind. SeedCatalogues runs everything in one
 * transaction. It walks the groups in order, uses Present to skip any group whose first entry is
 * already stored, and lets AddGroup insert the remaining groups with ids that continue from the
 * table's current maximum. AddCustom then fills CAM1 once, linking each custom name to the BAK1
 * row of its code. FillInputCodes finally completes missing input codes on BAK1 rows. The optional
 * InputCodeOf callback supplies every input code; without it, new rows get none and the completion
 * step does nothing.
 */
#include "database/seed/catalogues.h"

#include "database/engine/connection.h"

namespace qndb {

namespace {

// One catalogue line. Every table below is an array of these, and a code-less entry is recognised
// only by its name together with its group's kind.
struct Entry {
    const char* code; // none for names whose national codes come with the licensed edition
    // UTF-8 text, decoded with QString::fromUtf8 before it is bound; it is also the text handed to
    // the input-code callback.
    const char* name;
};

// Western diagnoses (ICD-10) beyond the first ones; the last group are the usual causes of death.
const Entry kWestern[] = {
    {"A01.0", "伤寒"},
    {"A02.0", "沙门菌肠炎"},
    {"A03.9", "细菌性痢疾"},
    {"A08.0", "轮状病毒性肠炎"},
    {"A41.9", "脓毒症"},
    {"A46", "丹毒"},
    {"B01.9", "水痘"},
    {"B02.9", "带状疱疹"},
    {"B05.9", "麻疹"},
    {"B08.4", "手足口病"},
    {"B15.9", "甲型病毒性肝炎"},
    {"B16.9", "急性乙型病毒性肝炎"},
    {"B18.1", "慢性乙型病毒性肝炎"},
    {"B18.2", "慢性丙型病毒性肝炎"},
    {"B24", "人类免疫缺陷病毒病"},
    {"B37.0", "口腔念珠菌病"},
    {"C11.9", "鼻咽恶性肿瘤"},
    {"C15.9", "食管恶性肿瘤"},
    {"C20", "直肠恶性肿瘤"},
    {"C25.9", "胰腺恶性肿瘤"},
    {"C53.9", "宫颈恶性肿瘤"},
    {"C56", "卵巢恶性肿瘤"},
    {"C61", "前列腺恶性肿瘤"},
    {"C64", "肾恶性肿瘤"},
    {"C67.9", "膀胱恶性肿瘤"},
    {"C71.9", "脑恶性肿瘤"},
    {"C73", "甲状腺恶性肿瘤"},
    {"C78.7", "肝继发恶性肿瘤"},
    {"C79.5", "骨继发恶性肿瘤"},
    {"C85.9", "非霍奇金淋巴瘤"},
    {"C90.0", "多发性骨髓瘤"},
    {"C91.0", "急性淋巴细胞白血病"},
    {"C92.0", "急性髓样白血病"},
    {"D12.6", "结肠良性肿瘤"},
    {"D24", "乳腺良性肿瘤"},
    {"D27", "卵巢良性肿瘤"},
    {"D50.9", "缺铁性贫血"},
    {"D61.9", "再生障碍性贫血"},
    {"D64.9", "贫血"},
    {"D69.3", "特发性血小板减少性紫癜"},
    {"E04.2", "结节性甲状腺肿"},
    {"E06.3", "桥本甲状腺炎"},
    {"E10.1", "1型糖尿病酮症酸中毒"},
    {"E11.2", "2型糖尿病性肾病"},
    {"E11.4", "2型糖尿病性周围神经病"},
    {"E55.9", "维生素D缺乏"},
    {"E66.9", "肥胖症"},
    {"E78.5", "高脂血症"},
    {"E79.0", "高尿酸血症"},
    {"E86", "脱水"},
    {"E87.1", "低钠血症"},
    {"E87.6", "低钾血症"},
    {"F03", "痴呆"},
    {"F10.2", "酒精依赖综合征"},
    {"F20.9", "精神分裂症"},
    {"F32.9", "抑郁发作"},
    {"F41.1", "广泛性焦虑障碍"},
    {"F51.0", "失眠症"},
    {"G03.9", "脑膜炎"},
    {"G20", "帕金森病"},
    {"G30.9", "阿尔茨海默病"},
    {"G35", "多发性硬化"},
    {"G40.9", "癫痫"},
    {"G43.9", "偏头痛"},
    {"G45.9", "短暂性脑缺血发作"},
    {"G51.0", "面神经麻痹"},
    {"G61.0", "吉兰-巴雷综合征"},
    {"H10.9", "结膜炎"},
    {"H33.0", "视网膜脱离伴视网膜裂孔"},
    {"H40.9", "青光眼"},
    {"H66.9", "中耳炎"},
    {"H81.1", "良性阵发性位置性眩晕"},
    {"H91.2", "突发性耳聋"},
    {"I11.9", "高血压性心脏病"},
    {"I12.9", "高血压性肾病"},
    {"I20.0", "不稳定型心绞痛"},
    {"I20.9", "心绞痛"},
    {"I21.0", "急性前壁心肌梗死"},
    {"I26.9", "肺栓塞"},
    {"I27.0", "原发性肺动脉高压"},
    {"I33.0", "感染性心内膜炎"},
    {"I34.0", "二尖瓣关闭不全"},
    {"I35.0", "主动脉瓣狭窄"},
    {"I42.0", "扩张型心肌病"},
    {"I44.2", "三度房室传导阻滞"},
    {"I47.1", "室上性心动过速"},
    {"I49.9", "心律失常"},
    {"I60.9", "蛛网膜下腔出血"},
    {"I67.2", "脑动脉粥样硬化"},
    {"I70.2", "下肢动脉粥样硬化"},
    {"I71.0", "主动脉夹层"},
    {"I80.2", "下肢深静脉血栓形成"},
    {"I83.9", "下肢静脉曲张"},
    {"I95.9", "低血压"},
    {"J01.9", "急性鼻窦炎"},
    {"J02.9", "急性咽炎"},
    {"J03.9", "急性扁桃体炎"},
    {"J10.1", "流行性感冒"},
    {"J12.9", "病毒性肺炎"},
    {"J15.9", "细菌性肺炎"},
    {"J18.0", "支气管肺炎"},
    {"J30.4", "变应性鼻炎"},
    {"J32.9", "慢性鼻窦炎"},
    {"J35.0", "慢性扁桃体炎"},
    {"J42", "慢性支气管炎"},
    {"J43.9", "肺气肿"},
    {"J47", "支气管扩张"},
    {"J69.0", "吸入性肺炎"},
    {"J80", "急性呼吸窘迫综合征"},
    {"J84.1", "肺间质纤维化"},
    {"J86.9", "脓胸"},
    {"J90", "胸腔积液"},
    {"J93.9", "气胸"},
    {"J96.0", "急性呼吸衰竭"},
    {"J96.1", "慢性呼吸衰竭"},
    {"K21.0", "反流性食管炎"},
    {"K25.4", "胃溃疡伴出血"},
    {"K29.7", "胃炎"},
    {"K31.7", "胃息肉"},
    {"K50.9", "克罗恩病"},
    {"K51.9", "溃疡性结肠炎"},
    {"K57.3", "结肠憩室病"},
    {"K58.9", "肠易激综合征"},
    {"K59.0", "便秘"},
    {"K60.3", "肛瘘"},
    {"K61.0", "肛周脓肿"},
    {"K63.5", "结肠息肉"},
    {"K64.9", "痔"},
    {"K65.0", "急性腹膜炎"},
    {"K42.9", "脐疝"},
    {"K43.9", "腹壁疝"},
    {"K70.3", "酒精性肝硬化"},
    {"K75.0", "肝脓肿"},
    {"K76.0", "脂肪肝"},
    {"K80.5", "胆管结石"},
    {"K83.0", "胆管炎"},
    {"K86.1", "慢性胰腺炎"},
    {"K92.0", "呕血"},
    {"K92.2", "消化道出血"},
    {"L02.9", "皮肤脓肿"},
    {"L03.9", "蜂窝织炎"},
    {"L20.9", "特应性皮炎"},
    {"L23.9", "接触性皮炎"},
    {"L27.0", "药疹"},
    {"L40.9", "银屑病"},
    {"L50.9", "荨麻疹"},
    {"L89.9", "压疮"},
    {"M06.9", "类风湿关节炎"},
    {"M10.9", "痛风"},
    {"M16.9", "髋关节骨关节病"},
    {"M23.2", "半月板损伤"},
    {"M32.9", "系统性红斑狼疮"},
    {"M45", "强直性脊柱炎"},
    {"M48.0", "椎管狭窄"},
    {"M50.1", "颈椎间盘突出症"},
    {"M54.5", "腰痛"},
    {"M75.0", "肩周炎"},
    {"M81.9", "骨质疏松"},
    {"M86.9", "骨髓炎"},
    {"N03.9", "慢性肾小球肾炎"},
    {"N04.9", "肾病综合征"},
    {"N10", "急性肾盂肾炎"},
    {"N13.3", "肾积水"},
    {"N17.9", "急性肾衰竭"},
    {"N18.5", "慢性肾脏病5期"},
    {"N20.1", "输尿管结石"},
    {"N21.0", "膀胱结石"},
    {"N30.0", "急性膀胱炎"},
    {"N43.3", "睾丸鞘膜积液"},
    {"N60.1", "乳腺囊性增生病"},
    {"N61", "乳腺炎"},
    {"N70.9", "附件炎"},
    {"N73.9", "盆腔炎"},
    {"N80.9", "子宫内膜异位症"},
    {"N83.2", "卵巢囊肿"},
    {"N84.0", "子宫内膜息肉"},
    {"N92.0", "月经过多"},
    {"N97.9", "女性不孕症"},
    {"O00.9", "异位妊娠"},
    {"O03.9", "自然流产"},
    {"O13", "妊娠期高血压"},
    {"O14.9", "子痫前期"},
    {"O20.0", "先兆流产"},
    {"O21.9", "妊娠剧吐"},
    {"O24.4", "妊娠期糖尿病"},
    {"O42.9", "胎膜早破"},
    {"O44.1", "前置胎盘伴出血"},
    {"O45.9", "胎盘早剥"},
    {"O60.1", "早产"},
    {"O72.1", "产后出血"},
    {"O82.0", "择期剖宫产分娩"},
    {"O82.1", "急症剖宫产分娩"},
    {"P05.1", "小于胎龄儿"},
    {"P07.3", "早产儿"},
    {"P21.9", "新生儿窒息"},
    {"P22.0", "新生儿呼吸窘迫综合征"},
    {"P23.9", "新生儿肺炎"},
    {"P36.9", "新生儿败血症"},
    {"P59.9", "新生儿黄疸"},
    {"Q21.0", "室间隔缺损"},
    {"Q21.1", "房间隔缺损"},
    {"Q25.0", "动脉导管未闭"},
    {"Q35.9", "腭裂"},
    {"Q36.9", "唇裂"},
    {"Q90.9", "唐氏综合征"},
    {"R04.0", "鼻出血"},
    {"R06.0", "呼吸困难"},
    {"R10.4", "腹痛"},
    {"R11", "恶心和呕吐"},
    {"R31", "血尿"},
    {"R42", "头晕"},
    {"R51", "头痛"},
    {"R55", "晕厥"},
    {"R56.0", "热性惊厥"},
    {"R57.0", "心源性休克"},
    {"R57.1", "低血容量性休克"},
    {"S02.0", "颅骨骨折"},
    {"S06.5", "外伤性硬脑膜下出血"},
    {"S22.3", "肋骨骨折"},
    {"S27.0", "创伤性气胸"},
    {"S32.0", "腰椎骨折"},
    {"S36.0", "脾损伤"},
    {"S42.0", "锁骨骨折"},
    {"S52.5", "桡骨下端骨折"},
    {"S61.9", "腕和手开放性伤口"},
    {"S72.1", "股骨粗隆间骨折"},
    {"S82.0", "髌骨骨折"},
    {"S83.5", "膝交叉韧带扭伤"},
    {"S93.4", "踝关节扭伤"},
    {"T30.0", "烧伤"},
    {"T42.4", "苯二氮䓬类药物中毒"},
    {"T51.9", "酒精中毒"},
    {"T58", "一氧化碳中毒"},
    {"T60.0", "有机磷农药中毒"},
    {"T63.0", "毒蛇咬伤中毒"},
    {"T67.0", "中暑"},
    {"T69.1", "冻疮"},
    {"T75.1", "淹溺"},
    {"T78.2", "过敏性休克"},
    {"T78.4", "过敏反应"},
    {"T81.4", "手术后感染"},
    {"T88.7", "药物不良反应"},
    {"Z38.0", "单胎活产(医院内出生)"},
    {"Z47.0", "骨折内固定装置取出"},
    {"Z51.0", "放射治疗疗程"},
    {"Z51.1", "肿瘤化学治疗疗程"},
    // Causes of death.
    {"I46.1", "心源性猝死"},
    {"I46.9", "心脏骤停"},
    {"J96.9", "呼吸衰竭"},
    {"K72.9", "肝衰竭"},
    {"N19", "肾衰竭"},
    {"R09.2", "呼吸停止"},
    {"R57.9", "休克"},
    {"R54", "衰老"},
    {"R95", "婴儿猝死综合征"},
    {"R96.0", "猝死"},
    {"R98", "无人在场的死亡"},
    {"R99", "原因不明的死亡"},
};

// Tumour morphology (ICD-O-3), for the pathological diagnosis.
const Entry kMorphology[] = {
    {"M8000/3", "恶性肿瘤"},
    {"M8000/6", "继发性恶性肿瘤"},
    {"M8010/3", "癌"},
    {"M8041/3", "小细胞癌"},
    {"M8046/3", "非小细胞癌"},
    {"M8070/3", "鳞状细胞癌"},
    {"M8140/0", "腺瘤"},
    {"M8140/3", "腺癌"},
    {"M8170/3", "肝细胞癌(形态学)"},
    {"M8260/3", "乳头状腺癌"},
    {"M8500/3", "浸润性导管癌"},
    {"M8720/3", "恶性黑色素瘤"},
    {"M8890/0", "平滑肌瘤"},
    {"M9680/3", "弥漫大B细胞淋巴瘤"},
};

// Traditional-medicine diseases beyond the first ones, by name.
const Entry kTraditional[] = {
    {nullptr, "喘证"},       {nullptr, "肺痈"},       {nullptr, "肺胀"},       {nullptr, "肺痨"},
    {nullptr, "不寐"},       {nullptr, "头痛(中医)"}, {nullptr, "痫病"},       {nullptr, "痴呆(中医)"},
    {nullptr, "郁病"},       {nullptr, "胁痛"},       {nullptr, "黄疸"},       {nullptr, "鼓胀"},
    {nullptr, "积聚"},       {nullptr, "呕吐"},       {nullptr, "呃逆"},       {nullptr, "噎膈"},
    {nullptr, "腹痛(中医)"}, {nullptr, "痢疾"},       {nullptr, "便秘(中医)"}, {nullptr, "水肿"},
    {nullptr, "淋证"},       {nullptr, "癃闭"},       {nullptr, "遗精"},       {nullptr, "阳痿"},
    {nullptr, "血证"},       {nullptr, "汗证"},       {nullptr, "内伤发热"},   {nullptr, "虚劳"},
    {nullptr, "痿证"},       {nullptr, "颤证"},       {nullptr, "痉证"},       {nullptr, "瘿病"},
    {nullptr, "月经不调"},   {nullptr, "痛经"},       {nullptr, "崩漏"},       {nullptr, "带下病"},
    {nullptr, "不孕"},       {nullptr, "乳癖"},       {nullptr, "湿疮"},       {nullptr, "瘾疹"},
    {nullptr, "蛇串疮"},     {nullptr, "项痹"},       {nullptr, "肩凝症"},     {nullptr, "膝痹"},
    {nullptr, "骨折病"},
};

// Traditional-medicine syndromes, by name.
const Entry kSyndromes[] = {
    {nullptr, "风寒束表证"}, {nullptr, "风热犯表证"}, {nullptr, "痰热壅肺证"}, {nullptr, "痰湿蕴肺证"},
    {nullptr, "肝阳上亢证"}, {nullptr, "肝气郁结证"}, {nullptr, "肝胆湿热证"}, {nullptr, "脾胃虚弱证"},
    {nullptr, "脾肾阳虚证"}, {nullptr, "肝肾阴虚证"}, {nullptr, "心脾两虚证"}, {nullptr, "心血瘀阻证"},
    {nullptr, "气虚血瘀证"}, {nullptr, "气血两虚证"}, {nullptr, "气阴两虚证"}, {nullptr, "阴虚火旺证"},
    {nullptr, "湿热下注证"}, {nullptr, "寒湿痹阻证"}, {nullptr, "风痰阻络证"}, {nullptr, "痰瘀互结证"},
    {nullptr, "肾阳虚证"},   {nullptr, "肾阴虚证"},   {nullptr, "肺脾气虚证"}, {nullptr, "胃热炽盛证"},
    {nullptr, "瘀血阻络证"}, {nullptr, "痰浊中阻证"}, {nullptr, "肝火上炎证"}, {nullptr, "热毒炽盛证"},
    {nullptr, "寒凝血瘀证"}, {nullptr, "湿热蕴结证"},
};

// External causes of injury and poisoning (ICD-10 chapter XX).
const Entry kExternal[] = {
    {"V89.2", "机动车交通事故"},
    {"W00", "冰雪地面跌倒"},
    {"W01", "同一平面滑倒、绊倒或摔倒"},
    {"W06", "从床上跌落"},
    {"W10", "楼梯跌落"},
    {"W11", "梯子跌落"},
    {"W13", "从建筑物跌落"},
    {"W19", "跌倒"},
    {"W20", "被抛掷或坠落物体击中"},
    {"W23", "被物体挤压"},
    {"W25", "锐利玻璃割伤"},
    {"W26", "刀具割伤"},
    {"W31", "机械损伤"},
    {"W54", "被狗咬伤"},
    {"W57", "昆虫叮咬"},
    {"W69", "自然水域淹溺"},
    {"X00", "建筑物火灾"},
    {"X12", "热液烫伤"},
    {"X20", "毒蛇咬伤"},
    {"X30", "暴露于过热自然环境"},
    {"X31", "暴露于过冷自然环境"},
    {"X44", "药物意外中毒"},
    {"X45", "酒精意外中毒"},
    {"X47", "气体意外中毒"},
    {"X48", "农药意外中毒"},
    {"X59", "意外暴露于未特指因素"},
    {"X68", "故意农药自毒"},
    {"X70", "故意自缢"},
    {"Y04", "他人徒手攻击"},
    {"Y40.0", "青霉素类治疗中的不良反应"},
    {"Y83.9", "手术操作后的异常反应"},
};

// Operations and procedures (ICD-9-CM-3).
const Entry kOperations[] = {
    {"00.66", "经皮冠状动脉腔内成形术"},
    {"01.24", "开颅术"},
    {"01.39", "颅内血肿清除术"},
    {"01.59", "脑病损切除术"},
    {"02.34", "脑室腹腔分流术"},
    {"03.09", "椎管探查减压术"},
    {"03.31", "腰椎穿刺术"},
    {"06.2", "单侧甲状腺叶切除术"},
    {"06.4", "甲状腺全部切除术"},
    {"12.64", "小梁切除术"},
    {"13.41", "白内障超声乳化抽吸术"},
    {"13.71", "人工晶体一期置入术"},
    {"20.01", "鼓膜切开置管术"},
    {"21.5", "鼻中隔黏膜下切除术"},
    {"22.63", "筛窦切除术"},
    {"23.09", "拔牙术"},
    {"27.54", "唇裂修补术"},
    {"27.62", "腭裂修补术"},
    {"28.2", "扁桃体切除术"},
    {"28.3", "扁桃体伴腺样体切除术"},
    {"31.1", "暂时性气管切开术"},
    {"32.41", "胸腔镜下肺叶切除术"},
    {"32.49", "肺叶切除术"},
    {"33.22", "纤维支气管镜检查"},
    {"34.04", "胸腔闭式引流术"},
    {"34.91", "胸腔穿刺术"},
    {"35.21", "主动脉瓣生物瓣置换术"},
    {"35.22", "主动脉瓣机械瓣置换术"},
    {"35.53", "室间隔缺损补片修补术"},
    {"36.06", "冠状动脉非药物洗脱支架置入术"},
    {"36.07", "冠状动脉药物洗脱支架置入术"},
    {"36.15", "单根乳内动脉-冠状动脉搭桥术"},
    {"37.22", "左心导管检查"},
    {"37.34", "心脏病损导管消融术"},
    {"37.83", "双腔永久起搏器置入术"},
    {"38.59", "下肢静脉曲张高位结扎剥脱术"},
    {"38.7", "下腔静脉滤器置入术"},
    {"38.93", "深静脉置管术"},
    {"39.27", "动静脉造瘘术(透析用)"},
    {"39.50", "外周血管成形术"},
    {"39.72", "血管内颅内动脉瘤栓塞术"},
    {"39.74", "血管内头颈血管取栓术"},
    {"39.90", "外周血管非药物洗脱支架置入术"},
    {"39.95", "血液透析"},
    {"40.11", "淋巴结活组织检查"},
    {"40.3", "区域性淋巴结切除术"},
    {"41.31", "骨髓活组织检查"},
    {"41.5", "脾切除术"},
    {"42.33", "内镜下食管病损切除术"},
    {"42.92", "食管扩张术"},
    {"43.11", "经皮内镜下胃造口术"},
    {"43.7", "胃部分切除伴胃空肠吻合术"},
    {"43.99", "全胃切除术"},
    {"44.13", "胃镜检查"},
    {"44.42", "十二指肠溃疡穿孔修补术"},
    {"44.43", "内镜下胃十二指肠止血术"},
    {"45.16", "胃镜检查伴活检"},
    {"45.23", "结肠镜检查"},
    {"45.42", "内镜下结肠息肉切除术"},
    {"45.62", "小肠部分切除术"},
    {"45.73", "右半结肠切除术"},
    {"45.75", "左半结肠切除术"},
    {"47.01", "腹腔镜下阑尾切除术"},
    {"47.09", "阑尾切除术"},
    {"48.52", "开腹直肠腹会阴联合切除术"},
    {"48.63", "直肠前切除术"},
    {"49.12", "肛瘘切除术"},
    {"49.46", "痔切除术"},
    {"50.11", "经皮肝穿刺活检"},
    {"50.22", "肝部分切除术"},
    {"51.10", "内镜逆行胰胆管造影"},
    {"51.22", "胆囊切除术"},
    {"51.23", "腹腔镜下胆囊切除术"},
    {"51.41", "胆总管探查取石术"},
    {"51.88", "内镜下胆管取石术"},
    {"52.7", "胰十二指肠切除术"},
    {"53.05", "单侧腹股沟疝补片修补术"},
    {"53.41", "脐疝补片修补术"},
    {"54.11", "剖腹探查术"},
    {"54.21", "腹腔镜检查"},
    {"54.91", "腹腔穿刺引流术"},
    {"55.04", "经皮肾镜碎石取石术"},
    {"55.23", "经皮肾穿刺活检"},
    {"55.4", "肾部分切除术"},
    {"56.0", "输尿管镜取石术"},
    {"57.32", "膀胱镜检查"},
    {"57.49", "经尿道膀胱病损电切术"},
    {"57.94", "留置导尿"},
    {"60.29", "经尿道前列腺电切术"},
    {"61.2", "睾丸鞘膜积液切除术"},
    {"62.5", "睾丸固定术"},
    {"64.0", "包皮环切术"},
    {"65.25", "腹腔镜下卵巢病损切除术"},
    {"66.62", "输卵管切除伴输卵管妊娠物去除术"},
    {"67.2", "宫颈锥形切除术"},
    {"68.29", "子宫肌瘤剔除术"},
    {"68.41", "腹腔镜下全子宫切除术"},
    {"68.49", "经腹全子宫切除术"},
    {"68.59", "经阴道子宫切除术"},
    {"69.09", "刮宫术"},
    {"69.51", "人工流产负压吸引术"},
    {"69.7", "宫内节育器放置术"},
    {"72.1", "低位产钳术伴会阴切开"},
    {"73.59", "手法助产"},
    {"73.6", "会阴切开术"},
    {"74.1", "子宫下段剖宫产术"},
    {"75.4", "手取胎盘术"},
    {"78.65", "股骨内固定装置去除术"},
    {"79.15", "股骨骨折闭合复位内固定术"},
    {"79.31", "肱骨骨折切开复位内固定术"},
    {"79.32", "尺桡骨骨折切开复位内固定术"},
    {"79.35", "股骨骨折切开复位内固定术"},
    {"79.36", "胫腓骨骨折切开复位内固定术"},
    {"80.26", "膝关节镜检查"},
    {"80.51", "椎间盘切除术"},
    {"80.6", "膝关节半月板切除术"},
    {"81.02", "颈椎前路融合术"},
    {"81.08", "腰椎后路融合术"},
    {"81.51", "全髋关节置换术"},
    {"81.52", "人工股骨头置换术"},
    {"81.54", "全膝关节置换术"},
    {"84.15", "膝下截肢术"},
    {"85.21", "乳房病损局部切除术"},
    {"85.41", "单侧单纯乳房切除术"},
    {"85.43", "单侧扩大的单纯乳房切除术"},
    {"86.04", "皮肤和皮下组织切开引流术"},
    {"86.22", "伤口清创术"},
    {"86.3", "皮肤病损切除术"},
    {"86.59", "皮肤缝合术"},
    {"86.69", "游离皮片移植术"},
    {"88.56", "冠状动脉造影"},
    {"88.72", "超声心动图"},
    {"92.24", "光子远距离放射治疗"},
    {"96.04", "气管内插管"},
    {"96.71", "有创机械通气(小于96小时)"},
    {"96.72", "有创机械通气(96小时及以上)"},
    {"99.04", "输注红细胞"},
    {"99.25", "注射或输注肿瘤化疗药物"},
    {"99.60", "心肺复苏"},
    {"99.62", "电除颤"},
};

// Allergens: drugs and other substances a patient reacts to.
const Entry kAllergens[] = {
    {nullptr, "青霉素"},   {nullptr, "阿莫西林"},     {nullptr, "头孢菌素类"},   {nullptr, "头孢曲松"},
    {nullptr, "头孢呋辛"}, {nullptr, "磺胺类药物"},   {nullptr, "链霉素"},       {nullptr, "庆大霉素"},
    {nullptr, "红霉素"},   {nullptr, "阿奇霉素"},     {nullptr, "左氧氟沙星"},   {nullptr, "万古霉素"},
    {nullptr, "氯霉素"},   {nullptr, "四环素"},       {nullptr, "甲硝唑"},       {nullptr, "呋喃妥因"},
    {nullptr, "阿司匹林"}, {nullptr, "布洛芬"},       {nullptr, "对乙酰氨基酚"}, {nullptr, "双氯芬酸"},
    {nullptr, "吗啡"},     {nullptr, "曲马多"},       {nullptr, "普鲁卡因"},     {nullptr, "利多卡因"},
    {nullptr, "碘造影剂"}, {nullptr, "破伤风抗毒素"}, {nullptr, "狂犬病疫苗"},   {nullptr, "胰岛素"},
    {nullptr, "卡马西平"}, {nullptr, "苯妥英钠"},     {nullptr, "苯巴比妥"},     {nullptr, "别嘌醇"},
    {nullptr, "维生素B1"}, {nullptr, "右旋糖酐"},     {nullptr, "肝素"},         {nullptr, "鱼虾海鲜"},
    {nullptr, "花生"},     {nullptr, "牛奶"},         {nullptr, "鸡蛋"},         {nullptr, "花粉"},
    {nullptr, "尘螨"},     {nullptr, "乳胶"},         {nullptr, "酒精"},         {nullptr, "聚维酮碘"},
    {nullptr, "医用胶布"},
};

// Anaesthesia methods.
const Entry kAnaesthesia[] = {
    {nullptr, "全身麻醉"},     {nullptr, "气管插管全身麻醉"}, {nullptr, "喉罩全身麻醉"},
    {nullptr, "静脉全身麻醉"}, {nullptr, "静吸复合麻醉"},     {nullptr, "椎管内麻醉"},
    {nullptr, "硬膜外麻醉"},   {nullptr, "蛛网膜下腔阻滞"},   {nullptr, "腰硬联合麻醉"},
    {nullptr, "骶管阻滞"},     {nullptr, "神经阻滞麻醉"},     {nullptr, "臂丛神经阻滞"},
    {nullptr, "颈丛神经阻滞"}, {nullptr, "局部浸润麻醉"},     {nullptr, "表面麻醉"},
    {nullptr, "监测麻醉管理"},
};

// The hospital's own diagnosis names, with the catalogue code they stand for (none: a name only).
const Entry kCustom[] = {
    {"I10", "高血压3级(极高危)"},
    {"I25.1", "冠心病"},
    {"J44.9", "慢阻肺急性加重"},
    {"E11.9", "2型糖尿病(血糖控制不佳)"},
    {"I63.9", "脑梗死恢复期"},
    {"S72.0", "股骨颈骨折(老年)"},
    {nullptr, "待查"},
    {nullptr, "健康查体"},
};

// Ties one entry array to the table it is written into and the kind letter stored with each of its
// rows. A group is the unit that is either added whole or skipped whole.
struct Group {
    const char* table; // BAK1 or BBX1
    // A single Latin-1 letter written to the Kind column of every inserted row. Present also uses
    // it to find a code-less first entry, so two groups with the same table must not share a
    // letter.
    const char* kind;
    const Entry* entries;
    // Filled in by GroupOf from the array's length, so it cannot drift from the table when entries
    // are added or removed.
    int count;
};

// Deduces N from the array reference, so the count always equals the number of entries; for
// kMorphology, for example, N is 14.
template <int N> constexpr Group GroupOf(const char* table, const char* kind, const Entry (&entries)[N]) {
    return {table, kind, entries, N};
}

// Insertion order of the groups. Six go to BAK1 (kinds D, M, B, Z, Y, O) and two go to BBX1 (kinds
// G and A).
const Group kGroups[] = {
    GroupOf("BAK1", "D", kWestern),   GroupOf("BAK1", "M", kMorphology),  GroupOf("BAK1", "B", kTraditional),
    GroupOf("BAK1", "Z", kSyndromes), GroupOf("BAK1", "Y", kExternal),    GroupOf("BAK1", "O", kOperations),
    GroupOf("BBX1", "G", kAllergens), GroupOf("BBX1", "A", kAnaesthesia),
};

// A null pointer becomes a null QVariant rather than an empty string, so code-less entries store
// no code value; any other text is decoded as UTF-8.
QVariant Text(const char* text) {
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// Without a callback the input-code columns get a null QVariant. Otherwise kind 1 asks for pinyin
// initials and kind 2 for wubi keys, as InputCodeOf defines.
QVariant CodeOf(const InputCodeOf& codeOf, const QString& name, int kind) {
    return codeOf ? QVariant(codeOf(name, kind)) : QVariant();
}

// A group is there when its first entry is (by code, or by name and kind for names without code).
bool Present(Connection& db, const Group& group) {
    // Any table name other than "BAK1" is treated as BBX1 here and in AddGroup.
    const bool bak = QLatin1String(group.table) == QLatin1String("BAK1");
    // Every entry array holds at least one entry, so entries[0] always exists.
    const Entry& first = group.entries[0];
    // A coded first entry is looked up by code alone; for kWestern that means BAK02 = 'A01.0'. A
    // code-less one needs its name and kind as well; for kTraditional that is the first name with
    // Kind 'B', because names alone can repeat across kinds.
    const QString sql = first.code
                            ? (bak ? QStringLiteral("SELECT 1 FROM BAK1 WHERE BAK02 = ?")
                                   : QStringLiteral("SELECT 1 FROM BBX1 WHERE BBX02 = ?"))
                            : (bak ? QStringLiteral("SELECT 1 FROM BAK1 WHERE BAK05 = ? AND Kind = ?")
                                   : QStringLiteral("SELECT 1 FROM BBX1 WHERE BBX05 = ? AND Kind = ?"));
    // The values follow the placeholders of the query chosen above: one value for the code query,
    // and name then kind for the other.
    const QVariantList values = first.code ? QVariantList{Text(first.code)}
                                           : QVariantList{Text(first.name), QString::fromLatin1(group.kind)};
    // A single matching row marks the whole group as present, so none of its entries is added even
    // if later ones are missing.
    return !db.Run(sql, values).IsEmpty();
}

// Inserts the group's entries into its table and answers how many rows it wrote. A coded entry is
// skipped when its code is already stored anywhere in the table, whatever the kind of the existing
// row.
int AddGroup(Connection& db, const Group& group, const InputCodeOf& codeOf) {
    const bool bak = QLatin1String(group.table) == QLatin1String("BAK1");
    // Checks the code across the whole table, not only rows of this group's kind.
    const QString taken = bak ? QStringLiteral("SELECT 1 FROM BAK1 WHERE BAK02 = ?")
                              : QStringLiteral("SELECT 1 FROM BBX1 WHERE BBX02 = ?");
    // The column order here matches the value list built in the loop: id, code, name, kind,
    // initials, wubi.
    const QString insert =
        bak ? QStringLiteral(
                  "INSERT INTO BAK1(BAK01, BAK02, BAK05, Kind, ABBRP, ABBRW) VALUES(?, ?, ?, ?, ?, ?)")
            : QStringLiteral(
                  "INSERT INTO BBX1(BBX01, BBX02, BBX05, Kind, ABBRP, ABBRW) VALUES(?, ?, ?, ?, ?, ?)");
    // Ids continue from the largest one in the table; COALESCE turns an empty table's NULL into 0,
    // so the first new row gets id 1. If the maximum is 120, the first inserted entry gets 121.
    int id = db.Run(bak ? QStringLiteral("SELECT COALESCE(MAX(BAK01), 0) FROM BAK1")
                        : QStringLiteral("SELECT COALESCE(MAX(BBX01), 0) FROM BBX1"))
                 .Value(0, 0)
                 .toInt();
    int added = 0;
    // id is raised only when a row is actually inserted, so skipped entries leave no gaps in the
    // numbering.
    for (int i = 0; i < group.count; ++i) {
        const Entry& e = group.entries[i];
        // Only coded entries are checked; a code-less entry is always inserted, and it is the
        // Present check on the group that keeps these from being added twice.
        if (e.code && !db.Run(taken, {Text(e.code)}).IsEmpty())
            continue;
        const QString name = QString::fromUtf8(e.name);
        // Both input codes are computed from the same decoded name that is stored in the name
        // column.
        db.Run(insert, {++id, Text(e.code), name, QString::fromLatin1(group.kind), CodeOf(codeOf, name, 1),
                        CodeOf(codeOf, name, 2)});
        ++added;
    }
    return added;
}

// Writes the hospital's own names into CAM1 with ids from 1, but only while CAM1 is empty. It
// answers the number of rows written.
int AddCustom(Connection& db, const InputCodeOf& codeOf) {
    // Any existing row means the list was seeded or edited before, so nothing is added and 0 is
    // returned.
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM CAM1")).Value(0, 0).toInt() > 0)
        return 0;
    int id = 0;
    for (const Entry& e : kCustom) {
        const QString name = QString::fromUtf8(e.name);
        // Resolves the code to the BAK1 row id. SeedCatalogues calls this after the groups, so
        // codes that AddGroup inserted in the same transaction can be found; a code-less name gets
        // a null value instead.
        const QVariant entry =
            e.code
                ? db.Run(QStringLiteral("SELECT BAK01 FROM BAK1 WHERE BAK02 = ?"), {Text(e.code)}).Value(0, 0)
                : QVariant();
        // BAK02 stores the code text as well as the BAK01 row id found above.
        db.Run(QStringLiteral(
                   "INSERT INTO CAM1(CAM01, CAM04, BAK01, BAK02, ABBRP, ABBRW) VALUES(?, ?, ?, ?, ?, ?)"),
               {++id, name, entry.isNull() ? QVariant() : entry, Text(e.code), CodeOf(codeOf, name, 1),
                CodeOf(codeOf, name, 2)});
    }
    // Since ids start at 1 and every entry is inserted, id ends as the count written, which is 8
    // for kCustom.
    return id;
}

// Entries written without some of their input codes (the first diagnoses came with their initials
// only) get them computed; the codes already there stay.
void FillInputCodes(Connection& db, const InputCodeOf& codeOf) {
    // Nothing can be computed without a callback, so stored rows stay as they are.
    if (!codeOf)
        return;
    // Treats both NULL and an empty string as missing, in either input-code column. Only BAK1 rows
    // are examined.
    const RowSet rows =
        db.Run(QStringLiteral("SELECT BAK01, BAK05, ABBRP, ABBRW FROM BAK1 WHERE ABBRP IS NULL OR "
                              "ABBRP = '' OR ABBRW IS NULL OR ABBRW = ''"));
    for (int i = 0; i < rows.RowCount(); ++i) {
        const QString name = rows.Value(i, 1).toString();
        const QString initials = rows.Value(i, 2).toString();
        const QString wubi = rows.Value(i, 3).toString();
        // Each column is filled only when it is empty. A row with initials 'SH' and empty wubi
        // keeps 'SH' and gets codeOf(name, 2) for its wubi.
        const QString newInitials = initials.isEmpty() ? codeOf(name, 1) : initials;
        const QString newWubi = wubi.isEmpty() ? codeOf(name, 2) : wubi;
        // A row is rewritten only when something changed. If the callback returns empty text for a
        // missing code, no update is issued and the row is selected again on the next run.
        if (newInitials != initials || newWubi != wubi)
            db.Run(QStringLiteral("UPDATE BAK1 SET ABBRP = ?, ABBRW = ? WHERE BAK01 = ?"),
                   {newInitials, newWubi, rows.Value(i, 0)});
    }
}

} // namespace

// Returns the rows added by all groups plus the custom names; rows only completed by
// FillInputCodes are not counted.
int SeedCatalogues(Connection& db, const InputCodeOf& codeOf) {
    int added = 0;
    // All steps share one transaction, so a partial seed is not left behind when the connection
    // rolls the transaction back.
    db.InTransaction([&] {
        for (const Group& group : kGroups)
            if (!Present(db, group))
                added += AddGroup(db, group, codeOf);
        // Must follow the groups, because custom names look up their BAK1 row ids by code.
        added += AddCustom(db, codeOf);
        // Runs last, after the new rows are in place, so older BAK1 rows that lack input codes are
        // completed in the same pass.
        FillInputCodes(db, codeOf);
    });
    return added;
}

} // namespace qndb
