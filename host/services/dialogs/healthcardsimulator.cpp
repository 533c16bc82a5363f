/*
 * Loads the health cards of the file at path, lists them in the shared simulator picker and
 * returns the chosen card, or nothing when the picker answers a negative row. The note starts with
 * one line, either the no-cards notice or the prompt, followed by one line per load problem.
 */
#include "host/services/dialogs/healthcardsimulator.h"

#include "host/services/dialogs/simulatorpicker.h"

namespace qnhost {

std::optional<HealthCard> PickHealthCard(const QString& path) {
    const HealthCardFile file = LoadHealthCards(path);
    SimulatorChoice choice;
    choice.title = QStringLiteral("健康卡读卡器(模拟)");
    QStringList note{file.cards.isEmpty() ? QStringLiteral("文件 %1 中没有可用的健康卡。").arg(path)
                                          : QStringLiteral("请选择病人出示的健康卡 (%1)").arg(path)};
    note << file.problems;
    choice.note = note.join(QLatin1Char('\n'));
    choice.headers = {QStringLiteral("健康卡号"), QStringLiteral("姓名"),     QStringLiteral("性别"),
                      QStringLiteral("出生日期"), QStringLiteral("身份证号"), QStringLiteral("地址")};
    for (const HealthCard& card : file.cards) {
        const QString sex = card.value(QStringLiteral("Sex"));
        // Sex "1" shows as male and "2" as female; any other text, empty included, is shown as the
        // file gives it.
        choice.rows.append({card.value(QStringLiteral("JKCardNo")), card.value(QStringLiteral("Name")),
                            sex == QLatin1String("1")   ? QStringLiteral("男")
                            : sex == QLatin1String("2") ? QStringLiteral("女")
                                                        : sex,
                            card.value(QStringLiteral("BirthDate")), card.value(QStringLiteral("IDCode")),
                            card.value(QStringLiteral("Address"))});
    }
    choice.placeText = QStringLiteral("读卡(&R)");
    const int picked = PickSimulatorRow(choice);
    // Rows are appended in the order of file.cards, so the picked row indexes file.cards directly.
    return picked < 0 ? std::nullopt : std::optional<HealthCard>(file.cards[picked]);
}

} // namespace qnhost
