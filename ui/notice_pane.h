#pragma once
// A window's notice pane: a label of its status line that shows, for a while,
// the news of work the window started and that ends later (the outcome of a
// message sent beside it). It stands beside the other panes and covers none.
//
// A notice goes where the operator who started the work looks: the window
// that was on top when the work left (a dialog, the till), else the first of
// its openers still shown, else any shown window with a pane (the main
// window).
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace notices {

// Marks `pane` as the notice pane of its window.
void markPane(QLabel *pane);
// The notice pane of the window `w` belongs to (nullptr when it has none).
QLabel *paneOf(QWidget *w);
// Shows the text in the pane; it goes after `ms` unless a newer one came.
void showIn(QLabel *pane, const QString &text, int ms = 15000);

// The windows a notice of work starting now may go to, nearest first.
class Origin {
public:
    // The window on top now (the innermost modal dialog, else the active
    // window) and its openers.
    static Origin now();
    // The pane the notice shows in (nullptr when no shown window has one).
    QLabel *pane() const;

private:
    QList<QPointer<QWidget>> m_windows;
};

} // namespace notices
