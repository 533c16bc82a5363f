#pragma once
// The host's look-up window as a service: the list of a numbered script formatted with list B (or
// the statement of a configuration), narrowed by the search text in the database and cut at its
// first ListRows rows; a single match is picked at once, otherwise the user picks in the window.

#include "host/api/iqndatapicker.h"
#include "host/api/qnobject.h"
#include "host/services/session/hostsession.h"
#include "host/services/session/paramlist.h"

#include <QHash>
#include <functional>
#include <optional>

class QWidget;

namespace qnhost {

class DataPickerService final : public QnObject<IQNDataPicker> {
public:
    // Answers the picked row's index, -1 for none. The default shows the look-up window.
    using Chooser = std::function<int(const qndb::RowSet& rows, const QString& searchText, QWidget* owner)>;
    // Tells the user why a list could not be shown. The default shows a message box.
    using Complaint = std::function<void(const QString& text, QWidget* owner)>;

    explicit DataPickerService(HostSession* session);

    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    void SetComplaint(Complaint complaint) { complaint_ = std::move(complaint); }
    const QString& LastError() const { return lastError_; }

    qn::HResult GetPickedRow(QnRef<IQNDataSet>& row) noexcept override;
    qn::HResult GetListA(QnRef<IQNParamList>& list) noexcept override;
    qn::HResult GetListB(QnRef<IQNParamList>& list) noexcept override;
    qn::HResult SetOption(int code, const QString& text) noexcept override;
    qn::HResult Execute(quintptr owner, int pickerNo, int options, const QString& searchText,
                        bool& picked) noexcept override;

    // The statement of a configuration XML (<Configs>...<Sql>...</Sql>...), empty when none.
    static QString SqlOfConfig(const QString& xml);
    // Rows a list shows at most; a list of a database of millions never comes whole.
    static constexpr int ListRows = 500;
    // The rows of the statement with a column containing the text (any case), in its order, at
    // most `rows`; cut tells whether more were there.
    // bound: the values of the statement's own "?" placeholders. The statement runs read-only.
    static qndb::RowSet Narrowed(qndb::Connection& db, const QString& sql, const QString& searchText,
                                 int rows, bool& cut, const QVariantList& bound = {});

private:
    QString Statement(int pickerNo);
    QVariantList BoundValues() const;

    HostSession* session_;
    QnRef<ParamList> listA_, listB_;
    QHash<int, QString> options_;
    QnRef<IQNDataSet> picked_;
    Chooser chooser_;
    Complaint complaint_;
    QString lastError_;
    QString sql_;        // the statement of the list shown
    QVariantList bound_; // the values of its placeholders
    bool cut_ = false;
    std::optional<qndb::RowSet> windowRows_; // the rows the window listed last, when it asked again
};

} // namespace qnhost
