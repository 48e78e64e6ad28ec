/*
 * Builds the main window's flow-diagram panels. FlowPanel lays function buttons on a grid and
 * paints a rounded card in its group's colour with its title, and functionIcon draws each button's
 * tile. Each FlowBackground is a child covering the whole panel, lowered beneath its siblings and
 * transparent to the mouse. It paints arrows by finding the named buttons among the panel's
 * children, so the arrows follow the layout and drop out when a button is hidden. FlowPanel keeps
 * its backgrounds in m_backgrounds to resize them with itself.
 */
#include "shell/flow_panel.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QtMath>

QColor groupColor(int group)
{
    static const QColor colors[] = {QColor(70, 90, 120), QColor(33, 118, 174), QColor(46, 139, 87), QColor(196, 120, 32),
                                    QColor(128, 84, 160), QColor(190, 70, 70), QColor(80, 100, 110), QColor(30, 140, 140)};
    // Group numbers outside 0..7 clamp to the nearest end: -1 gets the first colour and 12 the
    // last.
    return colors[qBound(0, group, 7)];
}

QIcon functionIcon(const QString &caption, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // The tile is inset one pixel on every side, with corners a fifth of the size; a 44 px tile
    // gets 8.8 px corners.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(size / 2);
    f.setBold(true);
    p.setFont(f);
    // Only the first character is drawn, at half the tile's height.
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return QIcon(pm);
}

FlowBackground::FlowBackground(const QString &name, std::vector<FlowArrow> arrows, QWidget *panel)
    : QWidget(panel), m_arrows(std::move(arrows))
{
    setObjectName(name);
    // Mouse events pass through, so clicks reach the buttons the background lies under.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

static void drawArrow(QPainter &p, QPointF a, QPointF b)
{
    const QLineF line(a, b);
    // Segments shorter than one pixel are skipped entirely.
    if (line.length() < 1) return;
    p.drawLine(line);
    // dy is negated because widget y grows downward. The head's two points lie 10 px back from b
    // at ±π/7 around the line, and the negated sine terms undo the flip.
    const double angle = std::atan2(-line.dy(), line.dx());
    const double s = 10;
    const QPointF p1 = b - QPointF(std::cos(angle + M_PI / 7) * s, -std::sin(angle + M_PI / 7) * s);
    const QPointF p2 = b - QPointF(std::cos(angle - M_PI / 7) * s, -std::sin(angle - M_PI / 7) * s);
    QPainterPath head;
    head.moveTo(b);
    head.lineTo(p1);
    head.lineTo(p2);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// Where the line from the centre of r towards `to` leaves r (plus a gap).
static QPointF edgePoint(const QRectF &r, QPointF to)
{
    const QPointF c = r.center();
    const double dx = to.x() - c.x(), dy = to.y() - c.y();
    // When the centres coincide, the centre itself is returned, which avoids dividing by zero.
    if (dx == 0 && dy == 0) return c;
    // Each scale brings the point to the half-size plus a 4 px gap on its axis, and the smaller
    // scale wins. For example, a 100×40 rect with a target 200 right and 40 down gives
    // sx=54/200=0.27 and sy=24/40=0.6, so the point is 54 right and 10.8 down from the centre.
    const double sx = dx != 0 ? (r.width() / 2 + 4) / std::abs(dx) : 1e9;
    const double sy = dy != 0 ? (r.height() / 2 + 4) / std::abs(dy) : 1e9;
    const double s = std::min(sx, sy);
    return c + QPointF(dx * s, dy * s);
}

void FlowBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 140, 160), 2.5));
    for (const FlowArrow &a : m_arrows) {
        auto *from = parentWidget()->findChild<QWidget *>(QLatin1String(a.from));
        auto *to = parentWidget()->findChild<QWidget *>(QLatin1String(a.to));
        // Arrows with an end that is missing or hidden are skipped, so a mode's hidden buttons
        // lose their arrows.
        if (!from || !to || from->isHidden() || to->isHidden()) continue;
        // Child geometry is in panel coordinates, which match the background's own because the
        // background covers the panel from its origin.
        const QRectF rf = from->geometry(), rt = to->geometry();
        drawArrow(p, edgePoint(rf, rt.center()), edgePoint(rt, rf.center()));
    }
}

FlowPanel::FlowPanel(int group, const QString &title, QWidget *parent) : QWidget(parent), m_group(group), m_title(title)
{
    setObjectName(groupPanelName(group));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(48, 64, 48, 32);
    m_grid->setHorizontalSpacing(72);
    m_grid->setVerticalSpacing(40);
}

QToolButton *FlowPanel::addEntry(const MainEntry &e)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(e.object));
    b->setText(QString::fromUtf8(e.caption));
    // Objects named with 'img_' get the larger stock tile with the fixed caption '库' and a bigger
    // button. All others get their caption's first character in the group colour.
    const bool stock = QByteArray(e.object).startsWith("img_");
    const int iconSize = stock ? 72 : 44;
    b->setIcon(stock ? functionIcon(QStringLiteral("库"), QColor(214, 150, 40), iconSize)
                     : functionIcon(b->text(), groupColor(m_group), iconSize));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(stock ? QSize(130, 120) : QSize(112, 84));
    m_grid->addWidget(b, e.row, e.col, Qt::AlignCenter);
    return b;
}

FlowBackground *FlowPanel::addBackground(const QString &name, const std::vector<FlowArrow> &arrows)
{
    auto *bg = new FlowBackground(name, arrows, this);
    bg->setGeometry(rect());
    // Lowered beneath its siblings so the buttons stay on top and receive the clicks.
    bg->lower();
    m_backgrounds << bg;
    return bg;
}

void FlowPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Backgrounds are outside the grid layout, so they are kept at the panel's full size here on
    // every resize.
    for (FlowBackground *bg : m_backgrounds) bg->setGeometry(rect());
}

void FlowPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The card is inset 8 px, and the title sits 20 px in and 12 px down, inside the grid's 64 px
    // top margin.
    const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
    p.setPen(QPen(QColor(200, 210, 222), 1));
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(r, 10, 10);
    p.setPen(groupColor(m_group));
    QFont f = font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(r.adjusted(20, 12, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_title);
}
