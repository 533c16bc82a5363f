/*
 * Builds one made-up person per call from a seeded generator: sex first, then name, birth date,
 * region, identity number, phone numbers, address, cards and the input codes of the name. Every
 * value comes from random_ in a fixed order, so reordering or adding a draw changes every later
 * person for the same seed.
 */
#include "host/demodata/demopeople.h"

#include "host/demodata/chinesenames.h"
#include "host/demodata/residentid.h"

namespace qndemo {

namespace {

const char* const kMobilePrefixes[] = {"130", "131", "132", "133", "135", "136", "137", "138",
                                       "139", "150", "151", "152", "155", "156", "158", "159",
                                       "177", "180", "186", "187", "188", "189", "199"};
const char* const kStreets[] = {"人民路", "解放路", "中山路", "建设路", "和平街", "新华街", "朝阳路",
                                "文化路", "青年路", "胜利街", "光明路", "长江路", "黄河路", "友谊路"};

} // namespace

DemoPeople::DemoPeople(quint64 seed, QList<DemoRegion> regions, qnhost::InputCodes& codes)
    : random_(seed), regions_(std::move(regions)), codes_(codes) {
    // Every person needs an area code, so a single default region is used when none are given.
    if (regions_.isEmpty())
        regions_.append({QStringLiteral("110105"), QStringLiteral("北京市朝阳区")});
}

DemoPerson DemoPeople::Next(qint64 serial) {
    DemoPerson p;
    p.Sex = Uniform(1, 2);
    p.Name = MakeChineseName(random_, p.Sex);
    const QDate today = QDate::currentDate();
    // Birth dates run from today back to about 95 years ago.
    p.Birth = today.addDays(-Uniform(0, 95 * 365));
    const DemoRegion& region = regions_.at(Uniform(0, int(regions_.size()) - 1));
    p.Region = region.FullName;
    // Men have odd sequence numbers, women even.
    const int sequence = Uniform(0, 498) * 2 + (p.Sex == 1 ? 1 : 0);
    p.IdNumber = MakeResidentId(region.Code, p.Birth, sequence);
    p.Mobile = QString::fromLatin1(kMobilePrefixes[Uniform(0, int(std::size(kMobilePrefixes)) - 1)]) +
               QStringLiteral("%1").arg(Uniform(0, 99999999), 8, 10, QLatin1Char('0'));
    // Three in ten get a home phone, two in ten a member card and six in ten a visit card.
    if (Uniform(0, 9) < 3)
        p.HomePhone = QStringLiteral("0%1-%2").arg(Uniform(10, 999)).arg(Uniform(20000000, 89999999));
    p.Address = region.FullName + QString::fromUtf8(kStreets[Uniform(0, int(std::size(kStreets)) - 1)]) +
                QStringLiteral("%1号").arg(Uniform(1, 999));
    if (Uniform(0, 9) < 2)
        p.MemberCard = QStringLiteral("VIP%1").arg(serial, 8, 10, QLatin1Char('0'));
    if (Uniform(0, 9) < 6)
        p.VisitCard = QStringLiteral("8%1").arg(serial, 11, 10, QLatin1Char('0'));
    // As the patient editor codes a name.
    p.Pinyin = codes_.Code(p.Name, 1, false);
    p.Wubi = codes_.Code(p.Name, 2, false);
    return p;
}

} // namespace qndemo
