/*
 * Creates the button through addButton, then edits copies of its font and palette and sets them
 * back.
 */
#include "ui/link_button.h"
#include "ui/form.h"

#include <QPalette>
#include <QPushButton>

QPushButton *addLinkButton(QWidget *form, QBoxLayout *row, const char *objName, const QString &text)
{
    QPushButton *b = addButton(form, row, objName, text);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = b->font();
    f.setUnderline(true);
    b->setFont(f);
    QPalette p = b->palette();
    // Both text roles take the Link colour, whichever one the style draws the caption with.
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
        p.setColor(role, p.color(QPalette::Link));
    b->setPalette(p);
    return b;
}
