#include "shell/WindowServices.h"

#include "platform/Window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace {

// Swallows the middle button on the box it is installed on.
class MiddleButtonFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The list's extent is kept in this dynamic property (pixels).
constexpr char kExtentProperty[] = "horizontalExtent";
// Marks a list whose scroll bar already follows the extent.
constexpr char kFollowsProperty[] = "horizontalExtentFollowed";

// Widens the horizontal scroll bar's range so the view scrolls over the
// extent; the list recomputes the range from its items on every layout.
void ApplyExtent(QListWidget& list)
{
    const int extent = ListHorizontalExtent(list);
    QScrollBar* bar = list.horizontalScrollBar();
    const int wanted = std::max(0, extent - list.viewport()->width());
    if (bar && bar->maximum() < wanted)
        bar->setRange(bar->minimum(), wanted);
}
} // namespace

void CenterForm(QWidget& w, int16_t dy, int16_t dx)
{
    platform::CenterWindow(w, dy, dx);
}

int ListHorizontalExtent(const QListWidget& list)
{
    return list.property(kExtentProperty).toInt();
}

void SetListHorizontalExtentPixels(QListWidget& list, int pixels)
{
    list.setProperty(kExtentProperty, std::max(0, pixels));
    if (!list.property(kFollowsProperty).toBool()) {
        list.setProperty(kFollowsProperty, true);
        QListWidget* target = &list;
        // The range set here is raised to the extent whenever the list sets it
        // again; the second setRange sees a wide enough range and stops.
        QObject::connect(list.horizontalScrollBar(), &QScrollBar::rangeChanged, &list,
                         [target](int, int) { ApplyExtent(*target); });
    }
    ApplyExtent(list);
}

bool SetListHorizontalExtent(QListWidget& list)
{
    qsizetype longest = 0;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        if (item)
            longest = std::max(longest, item->text().size());
    }
    // Bounded: a line longer than any screen is measured as that long.
    constexpr qsizetype kMaxLetters = 4096;
    const qsizetype letters = std::min(longest + 1, kMaxLetters);
    const int measured = QFontMetrics(list.font()).horizontalAdvance(QString(letters, QChar('W')));
    if (measured > ListHorizontalExtent(list))
        SetListHorizontalExtentPixels(list, measured);
    return true;
}

void SetListTabWidth(QListWidget& list)
{
    Q_UNUSED(list);
}

int16_t LastOfSet(const QString& text, const QString& separator)
{
    if (text.isEmpty() || separator.isEmpty())
        return 0;
    const qsizetype index = text.lastIndexOf(separator.at(0));
    if (index < 0 || index + 1 > std::numeric_limits<int16_t>::max())
        return 0;
    return static_cast<int16_t>(index + 1);
}

void SplitDrivePath(const QString& path, QString& drive, QString& folder, QString& fileName)
{
    drive.clear();
    folder.clear();
    fileName.clear();
    QString p = path;
    const int16_t pos = LastOfSet(path, QStringLiteral("/"));
    if (pos != 0) {
        fileName = path.mid(pos);
        p = path.left(pos);
    }
    // Host paths have no drive part: the folder keeps everything up to the
    // last "/", the root included.
    if (fileName.isEmpty() && !p.endsWith(QChar('/')))
        fileName = p;
    else
        folder = p;
}

void KeepToTypedKeys(QLineEdit& box)
{
    box.setContextMenuPolicy(Qt::NoContextMenu);
    box.setAcceptDrops(false);
    box.installEventFilter(new MiddleButtonFilter(&box));
}
