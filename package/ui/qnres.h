#pragma once
// The package's resources: icons by name ("I" + number) or number, image lists of them, and
// the busy cursor. The icons are the package's own set (see icontable.h), painted at the size
// asked for.

#include <QCursor>
#include <QIcon>
#include <QList>
#include <QPixmap>

// A list of same-sized images addressed by index, as toolbars and grids use them.
struct TImageList {
    int Size = 16;
    QList<QPixmap> Images;
};

class TQnRes {
public:
    // The icon of a resource name such as "I1100"; false when the set has none.
    bool LoadIcon(QIcon& icon, const QString& name, int size) const;
    bool LoadIconByNo(QIcon& icon, int no, int size) const;
    // Appends one image per number at the list's size: the icon, or when it is missing the
    // fallback icon (FallbackNo above 0), or else an empty transparent image, so that the
    // image indexes stay those of the numbers.
    void FillImageList(TImageList& list, const QList<int>& numbers, int fallbackNo = 0) const;
    // The cursor shown while the package works.
    QCursor BusyCursor() const { return QCursor(Qt::WaitCursor); }
};

// The package's resources, made on first use.
TQnRes& QnRes();
