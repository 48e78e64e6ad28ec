/*
 * Keeps grids at their form's detail height: a filter object owned by the form fits them at once
 * and again on each resize of the form.
 */
#include "ui/doc_form/detail_height.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
class DetailFollower : public QObject {
public:
    DetailFollower(QWidget *form, const QList<QWidget *> &grids) : QObject(form), m_form(form)
    {
        for (QWidget *g : grids) m_grids << g;
        form->installEventFilter(this);
        fit();
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_form && e->type() == QEvent::Resize) fit();
        // Returning false lets the form handle its resize as usual.
        return false;
    }

private:
    void fit()
    {
        const int h = detailPanelHeight(m_form->height()) - 36;
        for (const QPointer<QWidget> &g : m_grids)
            if (g) g->setFixedHeight(h);
    }
    QWidget *m_form;
    QList<QPointer<QWidget>> m_grids;
};
} // namespace

// A form 800 high gives a panel of (800 − 260) / 2 = 270 and grids of 234.
int detailPanelHeight(int formHeight) { return formHeight <= 650 ? 245 : (formHeight - 260) / 2; }

void followFormHeight(QWidget *form, const QList<QWidget *> &grids)
{
    if (form) new DetailFollower(form, grids);
}
