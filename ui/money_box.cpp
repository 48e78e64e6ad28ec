/*
 * Gives line edits regex validators: money in whole cents with an optional leading minus, or
 * unsigned quantities.
 */
#include "ui/money_box.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void takeCents(QLineEdit *e, bool negative)
{
    // With negative the pattern starts with "-?", so "-12.5" is accepted, while "1.234" is refused
    // under either setting.
    const QString pattern = QStringLiteral("%1[0-9]{0,15}(\\.[0-9]{0,2})?").arg(negative ? QStringLiteral("-?") : QString());
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

void takeQuantity(QLineEdit *e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,13}(\\.[0-9]*)?")), e));
}
