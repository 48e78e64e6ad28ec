/*
 * Turns static column tables into grid columns and applies view rights to them. addQueryColumns
 * creates each column once, with its number format, footer and band, and sets its first
 * visibility. applyColumnRights runs later, over whatever layout was loaded, and touches only
 * hidden columns and those that need a right. Both end with columnsChanged so the grid takes the
 * changes.
 */
#include "ui/query_form/query_columns.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "ui/data_grid.h"

bool columnAllowed(ColRight right)
{
    // showJj and showSj come from the login state; a value outside the enum falls through to
    // false.
    switch (right) {
    case ColRight::Always: return true;
    case ColRight::PurchasePrice: return showJj;
    case ColRight::SalesPrice: return showSj;
    case ColRight::BothPrices: return showJj && showSj;
    }
    return false;
}

void addQueryColumns(DataGrid *grid, const QueryColumn *cols, int count)
{
    for (int i = 0; i < count; ++i) {
        const QueryColumn &d = cols[i];
        GridColumn &c = grid->addColumn(QString::fromLatin1(d.field), QString::fromUtf8(d.caption), d.width);
        NumberFormat col, foot;
        switch (d.format) {
        case ColFormat::Text: break;
        case ColFormat::Amount:
            setJeColumnFormat(col);
            setJeFooterFormat(foot);
            applyColumnFormat(c, col);
            applyFooterFormat(c, foot);
            break;
        case ColFormat::Quantity:
            setSlColumnFormat(col);
            setSlFooterFormat(foot);
            applyColumnFormat(c, col);
            applyFooterFormat(c, foot);
            break;
        case ColFormat::Rate: c.displayFormat = QStringLiteral("0.00;-0.00"); break;
        case ColFormat::Rate4: c.displayFormat = QStringLiteral("0.0000;-0.0000"); break;
        case ColFormat::Check: c.check = true; break;
        }
        if (d.footer == ColFooter::Sum) c.footer = GridColumn::Summary::Sum;
        if (d.footer == ColFooter::Count) c.footer = GridColumn::Summary::Count;
        if (d.footer == ColFooter::Caption) c.footer = GridColumn::Summary::Caption;
        if (d.footerPrefix) c.footerPrefix = QString::fromUtf8(d.footerPrefix);
        if (d.band) c.band = QString::fromUtf8(d.band);
        // A column starts shown only when it is not a data-only column, is not marked to start
        // hidden, and its right is held.
        c.visible = !d.hidden && !d.startsHidden && columnAllowed(d.right);
    }
    grid->columnsChanged();
}

void applyColumnRights(DataGrid *grid, const QueryColumn *cols, int count)
{
    for (int i = 0; i < count; ++i) {
        const QueryColumn &d = cols[i];
        GridColumn *c = grid->column(QString::fromLatin1(d.field));
        if (!c) continue;
        // Always columns keep what the stored layout set, so a startsHidden column can be brought
        // back by a layout.
        if (d.hidden)
            c->visible = false;
        else if (d.right != ColRight::Always)
            c->visible = columnAllowed(d.right);
    }
    grid->columnsChanged();
}
