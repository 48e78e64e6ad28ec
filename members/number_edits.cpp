/*
 * Sets up editors of the member windows: amount boxes through takeCents, digit-only point boxes,
 * and a date editor's text.
 */
#include "members/number_edits.h"
#include "books/login_state.h"
#include "ui/money_box.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace members {

QString dayText(const QDateEdit *d) { return d->date().toString(QStringLiteral("yyyy-MM-dd")); }

void takeAmounts(QLineEdit *e) { takeCents(e); }

void takeWholeNumbers(QLineEdit *e)
{
    // The validator is parented to the editor, so it is deleted with it. It accepts empty text and
    // up to 12 digits.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,12}")), e));
}


} // namespace members
