#include "ui/date_box.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

void DateBox::mousePressEvent(QMouseEvent *e)
{
    if (!calendarPopup() || e->button() != Qt::LeftButton) {
        QDateEdit::mousePressEvent(e);
        return;
    }
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    if (e->position().toPoint().x() <= field.right()) {
        // The frame around the text: nothing to step.
        e->accept();
        return;
    }
    // Right of the text is the arrow, to the last pixel: the press goes to its middle.
    QMouseEvent onArrow(e->type(), QPointF(arrow.center()), QPointF(mapTo(window(), arrow.center())),
                        QPointF(mapToGlobal(arrow.center())), e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
    QDateEdit::mousePressEvent(&onArrow);
    e->setAccepted(onArrow.isAccepted());
}
