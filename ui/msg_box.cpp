#include "ui/msg_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace Msg {
namespace {
Handler *g_handler = nullptr;
QPointer<QWidget> g_parent;

// The answer of a box closed without a choice: No, Cancel or OK.
Answer safeAnswer(Kind k)
{
    return k == Kind::YesNo ? Answer::No : k == Kind::YesNoCancel ? Answer::Cancel : Answer::Ok;
}

// The window manager writes the caption in the box's title bar, beside the
// window's icon and its buttons; a box only as wide as a short text cuts it
// ("系…示"). The box is made wide enough for the caption in a bold face and
// room for four title-bar buttons about as wide as the bar is high, with as
// much again around them.
void fitCaption(QMessageBox &mb)
{
    QFont bold = mb.font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int bar = fm.height() + 8;
    const int need = fm.horizontalAdvance(mb.windowTitle()) + 6 * bar;
    if (auto *grid = qobject_cast<QGridLayout *>(mb.layout()))
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

Answer showOnScreen(const Box &box)
{
    QWidget *parent = g_parent ? g_parent.data() : QApplication::activeWindow();
    QMessageBox mb(parent);
    mb.setWindowTitle(box.caption);
    mb.setText(box.text);
    switch (box.kind) {
    case Kind::Info:
        mb.setIcon(QMessageBox::Information);
        mb.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Plain:
        mb.setIcon(QMessageBox::NoIcon);
        mb.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Warning:
        mb.setIcon(QMessageBox::Warning);
        mb.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::YesNo:
        mb.setIcon(QMessageBox::Question);
        mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Kind::YesNoCancel:
        mb.setIcon(QMessageBox::Question);
        mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (auto *b = mb.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
    if (auto *b = mb.button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
    if (auto *b = mb.button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
    if (auto *b = mb.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
    fitCaption(mb);
    switch (mb.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return safeAnswer(box.kind);
    }
}

Answer dispatch(Kind k, const QString &text, const QString &caption)
{
    Box box{k, caption, text};
    if (g_handler) return g_handler->show(box);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // No GUI (command-line tools): print and take the safe answer.
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
        return safeAnswer(k);
    }
    return showOnScreen(box);
}
} // namespace

Handler *setHandler(Handler *h) { return std::exchange(g_handler, h); }
Handler *handler() { return g_handler; }
void setParentWidget(QWidget *w) { g_parent = w; }

void info(const QString &text, const QString &caption) { dispatch(Kind::Info, text, caption); }
void plain(const QString &text, const QString &caption) { dispatch(Kind::Plain, text, caption); }
void warning(const QString &text, const QString &caption) { dispatch(Kind::Warning, text, caption); }
bool yesNo(const QString &text, const QString &caption) { return dispatch(Kind::YesNo, text, caption) == Answer::Yes; }
Answer yesNoCancel(const QString &text, const QString &caption) { return dispatch(Kind::YesNoCancel, text, caption); }
void refused(const Refusal &r) { info(r.text(), r.caption()); }

} // namespace Msg
