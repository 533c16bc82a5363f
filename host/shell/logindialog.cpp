/*
 * Opens the database and logs the user in, through environment variables or a dialog. OpenAndLogIn
 * first has the context open the database, handing it a callback that supplies the first
 * administrator's password. It then tries QUINEL_USER and QUINEL_PASSWORD, and only when a person
 * can answer falls back to LoginDialog. That dialog passes each attempt to its Check and stays
 * open until the Check returns an empty reason. The last accepted user code is remembered in
 * QSettings for the next start.
 */
#include "host/shell/logindialog.h"

#include "host/services/accounts/accounts.h"
#include "host/services/session/firststart.h"
#include "host/shell/shellcontext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTextStream>
#include <QVBoxLayout>

namespace quinel {

LoginDialog::LoginDialog(Check check, const QString& lastUser, QWidget* parent)
    : QDialog(parent), check_(std::move(check)), code_(new QLineEdit(lastUser)), password_(new QLineEdit),
      message_(new QLabel) {
    setWindowTitle(QStringLiteral("登录"));
    password_->setEchoMode(QLineEdit::Password);
    message_->setStyleSheet(QStringLiteral("color: #b00020"));
    message_->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户(&U)"), code_);
    form->addRow(QStringLiteral("密码(&P)"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("登录"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("退出"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::TryLogin);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter in the user field only moves focus to the password rather than submitting the form.
    connect(code_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    if (!lastUser.isEmpty())
        password_->setFocus();
    setMinimumWidth(320);
}

QString LoginDialog::UserCode() const {
    return code_->text().trimmed();
}

void LoginDialog::TryLogin() {
    const QString reason = check_(UserCode(), password_->text());
    // The password is cleared after every attempt, whether accepted or refused.
    password_->clear();
    if (reason.isEmpty()) {
        accept();
        return;
    }
    message_->setText(reason);
    password_->setFocus();
}

std::optional<QString> AskAdministratorPassword(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("首次启动"));
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    first->setEchoMode(QLineEdit::Password);
    second->setEchoMode(QLineEdit::Password);
    auto* message = new QLabel(QStringLiteral("请设置系统管理员(admin)的密码, 至少%1个字符.")
                                   .arg(qnhost::Accounts::MinimumPasswordLength));
    message->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("密码(&P)"), first);
    form->addRow(QStringLiteral("确认密码(&C)"), second);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(message);
    layout->addLayout(form);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog is accepted only when the password meets the minimum length and both entries
    // match; otherwise it stays open showing which check failed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (first->text().size() < qnhost::Accounts::MinimumPasswordLength)
            message->setText(
                QStringLiteral("密码至少需要%1个字符.").arg(qnhost::Accounts::MinimumPasswordLength));
        else if (first->text() != second->text())
            message->setText(QStringLiteral("两次输入的密码不一致."));
        else
            dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return first->text();
}

bool OpenAndLogIn(ShellContext& context, QTextStream* headless) {
    QString error;
    // A password from the environment wins over asking; headless runs without one answer nothing
    // instead of opening a dialog.
    const auto ask = [headless]() -> std::optional<QString> {
        if (std::optional<QString> password = qnhost::FirstStart::PasswordFromEnvironment())
            return password;
        if (headless)
            return std::nullopt;
        return AskAdministratorPassword(nullptr);
    };
    if (!context.OpenDatabase(ask, &error)) {
        if (headless)
            *headless << QStringLiteral("无法使用数据库: ") << error << Qt::endl;
        else
            QMessageBox::critical(nullptr, QStringLiteral("数据库"),
                                  QStringLiteral("无法使用数据库:\n") + error);
        return false;
    }
    // Both variables must be non-empty; if that log-in is refused, a windowed run goes on to the
    // dialog while a headless one reports the refusal below.
    if (!qEnvironmentVariableIsEmpty("QUINEL_USER") && !qEnvironmentVariableIsEmpty("QUINEL_PASSWORD")) {
        error = context.LogIn(qEnvironmentVariable("QUINEL_USER"), qEnvironmentVariable("QUINEL_PASSWORD"));
        if (error.isEmpty())
            return true;
    } else if (headless) {
        // Headless runs with no credentials fail here, since nothing could ask for them.
        error = QStringLiteral("请设置QUINEL_USER和QUINEL_PASSWORD.");
    }
    if (headless) {
        *headless << QStringLiteral("不能登录: ") << error << Qt::endl;
        return false;
    }
    QSettings remembered;
    LoginDialog dialog(
        [&](const QString& code, const QString& password) { return context.LogIn(code, password); },
        remembered.value(QStringLiteral("login/lastUser")).toString());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Saved only after a successful log-in, so a cancelled dialog keeps the previous name.
    remembered.setValue(QStringLiteral("login/lastUser"), dialog.UserCode());
    return true;
}

} // namespace quinel
