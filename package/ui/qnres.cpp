/*
 * Resolves icon numbers to icons painted at a requested size through qn::IconDefOf and
 * qn::PaintIcon, and keeps a single resource object that the whole package shares.
 */
#include "package/ui/qnres.h"

#include "package/ui/iconpainter.h"

// A function-local static, so it is built on the first call and every caller gets that same
// object.
TQnRes& QnRes() {
    static TQnRes res;
    return res;
}

bool TQnRes::LoadIcon(QIcon& icon, const QString& name, int size) const {
    if (!name.startsWith(u'I', Qt::CaseInsensitive))
        return false;
    bool ok = false;
    // mid(1) drops the leading letter. "I1100" gives 1100, while "I" or "Ix" fails toInt, so the
    // call answers false without a lookup.
    const int no = name.mid(1).toInt(&ok);
    return ok && LoadIconByNo(icon, no, size);
}

bool TQnRes::LoadIconByNo(QIcon& icon, int no, int size) const {
    const std::optional<qn::TIconDef> def = qn::IconDefOf(no);
    if (!def)
        return false;
    icon = QIcon(qn::PaintIcon(*def, size));
    return true;
}

void TQnRes::FillImageList(TImageList& list, const QList<int>& numbers, int fallbackNo) const {
    for (int no : numbers) {
        std::optional<qn::TIconDef> def = qn::IconDefOf(no);
        // The fallback is looked up only when the number itself has no definition and fallbackNo
        // is positive.
        if (!def && fallbackNo > 0)
            def = qn::IconDefOf(fallbackNo);
        if (def) {
            list.Images.append(qn::PaintIcon(*def, list.Size));
            continue;
        }
        // A transparent image of the list's size fills the slot, so later images keep the index of
        // their number.
        QPixmap blank(list.Size, list.Size);
        blank.fill(Qt::transparent);
        list.Images.append(blank);
    }
}
