#include "members/number_edits.h"
#include "books/login_state.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace members {

QString dayText(const QDateEdit *d) { return d->date().toString(QStringLiteral("yyyy-MM-dd")); }

void takeAmounts(QLineEdit *e)
{
    // As many decimals as amounts are kept with (the amount-decimals parameter).
    const int decimals = csXsws >= 0 && csXsws <= 8 ? csXsws : 2;
    const QString pattern = decimals > 0 ? QStringLiteral("[0-9]{0,15}(\\.[0-9]{0,%1})?").arg(decimals)
                                         : QStringLiteral("[0-9]{0,15}");
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}

void takeWholeNumbers(QLineEdit *e)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,12}")), e));
}


} // namespace members
