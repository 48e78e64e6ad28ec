#include "members/number_edits.h"
#include "base/workbook/workbook.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace members {

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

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

void exportGridAs(DataGrid *g)
{
    if (g->rowCount() == 0) return;
    QString path = Modal::askSaveFile(QStringLiteral("导出"), {}, QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls"));
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("xls") && suffix != QLatin1String("xlsx")) path += QStringLiteral(".xlsx");
    try {
        g->exportTo(path);
    } catch (const Workbook::Error &e) {
        Msg::info(e.message());
    }
}

} // namespace members
