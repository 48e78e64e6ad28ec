/*
 * Shared helpers for the cash, bank and expense forms. guarded turns three exception types into a
 * message box and a false result. An amount editor keeps its decimals in a dynamic property:
 * setDecimals writes it together with a matching validator, and setAmount reads it back. The fill
 * helpers load combos from jxc_yhzh and jxc_user. The column helpers put the login state's amount
 * formats and a footer on grid columns.
 */
#include "accounts/form_kit.h"
#include "engine/post_docs.h"
#include "books/combos.h"
#include "books/formats.h"
#include "base/workbook/workbook.h"
#include "printing/report_template.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <algorithm>
#include <cmath>
#include <QRegularExpressionValidator>
#include <QLineEdit>

bool guarded(const std::function<void()> &work)
{
    // Only these three exception types are caught; any other exception passes out of guarded.
    try {
        work();
        return true;
    } catch (const PostingRefused &e) {
        Msg::info(e.message());
    } catch (const ReportError &e) {
        Msg::info(e.message());
    } catch (const Workbook::Error &e) {
        Msg::info(e.message());
    }
    return false;
}

namespace {
// Kept on the editor so that setAmount formats with the same number of decimals the validator
// accepts.
const char *kDecimals = "amountDecimals";

void setDecimals(QLineEdit *e, int decimals)
{
    e->setProperty(kDecimals, decimals);
    // With decimals 2, "-123.45" can be typed but "1.234" cannot; with 0, no decimal point is
    // accepted.
    const QString pattern = decimals > 0 ? QStringLiteral("[+-]?[0-9]{0,15}(\\.[0-9]{0,%1})?").arg(decimals)
                                         : QStringLiteral("[+-]?[0-9]{0,15}");
    // The old validator is removed first, so calling followAmountDecimals again on an editor does
    // not leave extra validators parented to it.
    delete e->validator();
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
}
} // namespace

QLineEdit *amountEdit(QWidget *parent, const char *name, int decimals)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(20);
    e->setAlignment(Qt::AlignRight);
    setDecimals(e, decimals);
    return e;
}

void followAmountDecimals(QLineEdit *e)
{
    NumberFormat f;
    setJeEditFormat(f);
    // At least two decimals, even when the login state's format asks for fewer.
    setDecimals(e, std::max(2, f.decimals));
    if (f.maxLength > 0) e->setMaxLength(f.maxLength);
}

double amountOf(const QLineEdit *e)
{
    QString t = e->text().trimmed();
    // Thousands separators are stripped, so "1,234.50" gives 1234.5; text that does not parse, or
    // parses to infinity or NaN, gives 0.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

void setAmount(QLineEdit *e, double v)
{
    const QVariant d = e->property(kDecimals);
    // An editor without the property, one not made through amountEdit, shows two decimals.
    e->setText(QString::number(v, 'f', d.isValid() ? d.toInt() : 2));
}


void fillAccounts(KeyedCombo &combo, const QString &firstItem, const QString &lastItem)
{
    // The "where 1=1" clause keeps every row; the branch only decides whether the extra item goes
    // last or first.
    if (!lastItem.isEmpty())
        fillComboWhere(combo, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                       QStringLiteral("id"), QStringLiteral("where 1=1"), lastItem);
    else
        fillCombo(combo, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"), firstItem);
}

void fillStaff(KeyedCombo &combo)
{
    // Only staff with u_jy=0 and a non-empty name are listed.
    fillComboWhere(combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                   QStringLiteral("id"), QStringLiteral("where u_jy=0 and u_name<>''"), QString());
}


void amountColumn(DataGrid *grid, const QString &field, const QString &caption, int width)
{
    GridColumn &c = grid->addColumn(field, caption, width);
    // The fixed currency format is set first; applyColumnFormat then applies the login state's
    // column format to the same column.
    c.displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
    NumberFormat f;
    setJeColumnFormat(f);
    applyColumnFormat(c, f);
    c.footer = GridColumn::Summary::Sum;
    NumberFormat t;
    setJeFooterFormat(t);
    applyFooterFormat(c, t);
}


void addColumns(DataGrid *grid, const GridCol *cols, int count)
{
    for (int i = 0; i < count; ++i) {
        const GridCol &d = cols[i];
        const QString field = QString::fromLatin1(d.field), caption = QString::fromUtf8(d.caption);
        GridColumn *c;
        if (d.kind == GridCol::Amount || d.kind == GridCol::Balance) {
            amountColumn(grid, field, caption, d.width);
            // amountColumn returns nothing, so the new column is looked up by its field to adjust
            // it.
            c = grid->column(field);
            // A Balance column keeps the amount formats but has its sum footer cleared.
            if (d.kind == GridCol::Balance) c->footer = GridColumn::Summary::None;
        } else {
            c = &grid->addColumn(field, caption, d.width);
            c->visible = d.kind != GridCol::Hidden;
        }
        // A count prefix replaces whatever footer was set above, including an amount column's sum.
        if (d.countPrefix) {
            c->footer = GridColumn::Summary::Count;
            c->footerPrefix = QString::fromUtf8(d.countPrefix);
        }
    }
    // Called once, after every column has been added.
    grid->columnsChanged();
}
