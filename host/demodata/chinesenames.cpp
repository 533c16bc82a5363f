/*
 * Builds random Chinese personal names from a weighted surname table and two pools of given-name
 * characters, one for men and one for women. The tables are converted to QString once, on first
 * call, and shared read-only. All randomness comes from the caller's generator, so a fixed seed
 * gives the same names.
 */
#include "host/demodata/chinesenames.h"

#include <QStringList>
#include <vector>

namespace qndemo {

namespace {

struct Surname {
    const char* text;
    int weight; // people per ten thousand
};

// The commonest surnames with their shares of the population (per ten thousand, rounded).
const Surname kSurnames[] = {
    {"王", 725}, {"李", 719}, {"张", 679}, {"刘", 538}, {"陈", 453}, {"杨", 308}, {"黄", 198}, {"赵", 191},
    {"吴", 181}, {"周", 174}, {"徐", 145}, {"孙", 138}, {"马", 129}, {"朱", 128}, {"胡", 116}, {"郭", 115},
    {"何", 106}, {"林", 100}, {"罗", 94},  {"高", 93},  {"郑", 82},  {"梁", 81},  {"谢", 71},  {"宋", 70},
    {"唐", 69},  {"许", 67},  {"韩", 63},  {"冯", 61},  {"邓", 60},  {"曹", 59},  {"彭", 54},  {"曾", 52},
    {"肖", 51},  {"田", 51},  {"董", 51},  {"袁", 50},  {"潘", 50},  {"于", 49},  {"蒋", 48},  {"蔡", 47},
    {"余", 47},  {"杜", 46},  {"叶", 45},  {"程", 44},  {"苏", 43},  {"魏", 42},  {"吕", 42},  {"丁", 41},
    {"任", 40},  {"沈", 39},  {"姚", 38},  {"卢", 38},  {"姜", 37},  {"崔", 36},  {"钟", 36},  {"谭", 35},
    {"陆", 34},  {"汪", 33},  {"范", 33},  {"金", 32},  {"石", 31},  {"廖", 30},  {"贾", 30},  {"夏", 29},
    {"韦", 29},  {"付", 28},  {"方", 27},  {"白", 27},  {"邹", 26},  {"孟", 26},  {"熊", 25},  {"秦", 25},
    {"邱", 25},  {"江", 24},  {"尹", 24},  {"薛", 23},  {"闫", 23},  {"段", 23},  {"雷", 23},  {"侯", 22},
    {"龙", 22},  {"史", 22},  {"陶", 21},  {"黎", 21},  {"贺", 21},  {"顾", 21},  {"毛", 20},  {"郝", 20},
    {"龚", 20},  {"邵", 20},  {"万", 19},  {"钱", 19},  {"严", 19},  {"覃", 19},  {"武", 18},  {"戴", 18},
    {"莫", 18},  {"孔", 18},  {"单", 10},  {"欧阳", 5}, {"司马", 1}, {"上官", 1}, {"诸葛", 1}, {"慕容", 1},
};

const char* const kMen = "伟强磊军勇杰涛斌超明刚平辉鹏华飞鑫波宇浩凯健俊帆帅旭宁龙林欢阳建国志文德"
                         "海峰东博晨昊天翔子豪轩睿哲瑞泽宏毅诚成康亮江";
const char* const kWomen = "芳娜敏静丽艳娟霞秀玲桂英华燕红梅琳雪慧婷洁颖倩晶玉萍兰凤琴云莉欣怡佳雨"
                           "涵悦彤梦瑶晓月蕾璐薇嘉妍诗思雯露宁";

// Holds the converted tables. Surnames and weights share indexes, so the index the distribution
// draws names the surname at that position.
struct Tables {
    QStringList surnames;
    std::discrete_distribution<int> bySurname;
    QString men = QString::fromUtf8(kMen);
    QString women = QString::fromUtf8(kWomen);

    Tables() {
        std::vector<int> weights;
        for (const Surname& s : kSurnames) {
            surnames.append(QString::fromUtf8(s.text));
            weights.push_back(s.weight);
        }
        // discrete_distribution picks index i with probability weight i over the sum of all
        // weights: the first entry, 725, comes up 725 times as often as an entry of weight 1.
        bySurname = std::discrete_distribution<int>(weights.begin(), weights.end());
    }
};

const Tables& TheTables() {
    // A function-local static is built once on first use, and C++ makes that initialisation safe
    // when threads race to it.
    static const Tables tables;
    return tables;
}

} // namespace

QString MakeChineseName(std::mt19937_64& random, int sex) {
    const Tables& t = TheTables();
    // Each thread copies the distribution because drawing from it is non-const, and the shared
    // table is const.
    thread_local std::discrete_distribution<int> surname = t.bySurname;
    // Any sex other than 2 takes the men's pool.
    const QString& pool = sex == 2 ? t.women : t.men;
    std::uniform_int_distribution<int> character(0, int(pool.size()) - 1);
    QString name = t.surnames.at(surname(random));
    name += pool.at(character(random));
    // The draw is 25 to 99 out of 0 to 99, so about three names in four get a second given-name
    // character.
    if (std::uniform_int_distribution<int>(0, 99)(random) >= 25)
        name += pool.at(character(random));
    return name;
}

} // namespace qndemo
