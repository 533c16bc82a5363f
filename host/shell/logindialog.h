#pragma once
// The log-in: user code and password, checked against the database. Enter moves from the code to
// the password and then logs in; a refusal is shown in the dialog and the password cleared.

#include <QDialog>
#include <functional>
#include <optional>

class QTextStream;

class QLabel;
class QLineEdit;

namespace quinel {

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    // check answers an empty text when the log-in succeeded, else the reason shown.
    using Check = std::function<QString(const QString& code, const QString& password)>;

    LoginDialog(Check check, const QString& lastUser, QWidget* parent = nullptr);

    QString UserCode() const;

private:
    void TryLogin();

    Check check_;
    QLineEdit* code_;
    QLineEdit* password_;
    QLabel* message_;
};

class ShellContext;

// Opens the database (asking the first administrator's password when there is no user yet) and
// logs in. QUINEL_USER and QUINEL_PASSWORD, when both set, log in without the dialog (demos and
// unattended runs). False when the database cannot be used or the user gives up. Headless (the
// picture and timing modes) it never waits for a person: no box, no dialog; the reason is written
// to err and the answer is false.
bool OpenAndLogIn(ShellContext& context, QTextStream* headless = nullptr);

// Asks the first administrator's password twice; nothing when cancelled.
std::optional<QString> AskAdministratorPassword(QWidget* parent);

} // namespace quinel
