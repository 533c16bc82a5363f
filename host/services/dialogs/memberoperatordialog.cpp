/*
 * Builds the two modal training dialogs of the simulated member service. AskMemberOperator shows
 * the spend and turns the operator's button into a MemberOutcome. AskPayForAnother parses a Trans
 * request, lists the member cards of the test-card file with one editable amount column, and on OK
 * rewrites the request's Ie rows into one row per paying card, setting the root Money to their
 * total.
 */
#include "host/services/dialogs/memberoperatordialog.h"

#include "common/paramtext.h"
#include "host/services/dialogs/idcardsimulator.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qnhost {

MemberOutcome AskMemberOperator(const MemberSpendRequest& request, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("会员消费(模拟)"));
    auto* layout = new QVBoxLayout(&dialog);
    // Patient and inpatient ids are read by name from the request's parameter text; memo and bill
    // number are HTML-escaped because the label renders rich text. The first arg call fills five
    // placeholders, so the transaction id needs its own call for the sixth.
    const qn::TParamText lines(request.text);
    layout->addWidget(new QLabel(
        QStringLiteral("<h3>会员卡消费 %1 元</h3>%2　病人ID %3　住院ID %4　住院号 %5　交易号 %6")
            .arg(request.amount.ToFixed(2), request.memo.toHtmlEscaped(), lines.Text(QStringLiteral("VAA01")),
                 lines.Text(QStringLiteral("VAA07")), request.billNo.toHtmlEscaped())
            .arg(request.transId),
        &dialog));
    auto* buttons = new QDialogButtonBox(&dialog);
    // Starting at NoAnswer makes closing the window without pressing a button count as no answer.
    MemberOutcome outcome = MemberOutcome::NoAnswer;
    const auto add = [&](const QString& caption, MemberOutcome result) {
        QPushButton* button = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        // result is captured by value because add's parameter ends when add returns, while outcome
        // and dialog outlive the buttons during exec and can be captured by reference.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&, result] {
            outcome = result;
            dialog.accept();
        });
        return button;
    };
    // Confirm is the default button, so Enter confirms the deduction.
    add(QStringLiteral("确认扣款(&A)"), MemberOutcome::Confirm)->setDefault(true);
    add(QStringLiteral("拒绝(&D)"), MemberOutcome::Refuse);
    add(QStringLiteral("无响应(&T)"), MemberOutcome::NoAnswer);
    add(QStringLiteral("扣款但应答丢失(&L)"), MemberOutcome::ConfirmReplyLost);
    layout->addWidget(buttons);
    dialog.exec(); // closed without a choice: no answer
    return outcome;
}

std::optional<QString> AskPayForAnother(const QString& request, const QString& cardFile, QWidget* parent) {
    QDomDocument doc;
    // A request that is not well-formed XML, or whose root is not Trans, gives no reply and shows
    // no dialog.
    if (!doc.setContent(request) || doc.documentElement().tagName() != QLatin1String("Trans"))
        return std::nullopt;
    QDomElement root = doc.documentElement();
    // Only member cards are used; identity cards and file problems are ignored, and a missing file
    // gives an empty table.
    const QList<IQNIDCardInfo> cards = LoadTestCards(cardFile, QDate::currentDate()).memberCards;

    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("会员代付(模拟)"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("病人ID %1　住院号 %2　应付 %3 元：请刷代付的会员卡并输入代付金额")
                       .arg(root.attribute(QStringLiteral("VAA01")),
                            root.attribute(QStringLiteral("VAA03")).toHtmlEscaped(),
                            root.attribute(QStringLiteral("Money"))),
                   &dialog));
    auto* table = new QTableWidget(int(cards.size()), 5, &dialog);
    table->setHorizontalHeaderLabels({QStringLiteral("账户"), QStringLiteral("卡号"), QStringLiteral("姓名"),
                                      QStringLiteral("余额"), QStringLiteral("代付金额")});
    for (int i = 0; i < cards.size(); ++i) {
        const IQNIDCardInfo& c = cards[i];
        // The account column shows the card's VBU01 value, empty when the card's values lack it;
        // the last column starts empty for the operator's amount.
        const QStringList cells = {c.Values.value(QStringLiteral("VBU01")), c.CardNo, c.Name, c.Balance,
                                   QString()};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Every column but the amount column is made read-only.
            if (col != 4)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(i, col, item);
        }
    }
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel or closing the window leaves the request untouched and returns nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    // The rows of the request are replaced by the cards that pay.
    for (QDomElement ie = root.firstChildElement(QStringLiteral("Ie")); !ie.isNull();
         ie = root.firstChildElement(QStringLiteral("Ie")))
        root.removeChild(ie);
    qn::Money total;
    for (int i = 0; i < cards.size(); ++i) {
        // Blank, unparsable, zero or negative amounts skip the card, so it gets no row and adds
        // nothing to the total. Example: amounts 100.00, blank and -5 give one Ie row with Money
        // 100.00, and the root Money becomes the same value.
        const std::optional<qn::Money> money = qn::Money::Parse(table->item(i, 4)->text().trimmed());
        if (!money || *money <= qn::Money())
            continue;
        const IQNIDCardInfo& c = cards[i];
        QDomElement ie = doc.createElement(QStringLiteral("Ie"));
        ie.setAttribute(QStringLiteral("VBU01"), c.Values.value(QStringLiteral("VBU01")));
        ie.setAttribute(QStringLiteral("VCB04"), c.CardNo);
        ie.setAttribute(QStringLiteral("VAA05"), c.Name);
        ie.setAttribute(QStringLiteral("Money"), money->ToText());
        ie.setAttribute(QStringLiteral("VBU14"), c.Balance);
        // The paying row's remaining account fields are written as 0.
        ie.setAttribute(QStringLiteral("VBU15"), QStringLiteral("0"));
        ie.setAttribute(QStringLiteral("VBU30"), QStringLiteral("0"));
        ie.setAttribute(QStringLiteral("VBU07"), QStringLiteral("0"));
        root.appendChild(ie);
        total += *money;
    }
    // The root Money becomes the sum of the paying rows, replacing the amount due shown in the
    // prompt; with no paying card it is the text of a zero Money.
    root.setAttribute(QStringLiteral("Money"), total.ToText());
    // An indent of -1 writes the document without added whitespace.
    return doc.toString(-1);
}

} // namespace qnhost
