#include "ui/doc_form/doc_lines.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>

bool LineVisibility::shows(LineVis v) const
{
    switch (v) {
    case LineVis::Always: return true;
    case LineVis::Jj: return jj;
    case LineVis::Tax: return tax;
    case LineVis::Discount: return discount;
    case LineVis::Shelf: return shelf;
    case LineVis::Acceptance: return acceptance;
    }
    return true;
}

LineVisibility purchaseLineVisibility(const QString &priceKind)
{
    LineVisibility v;
    v.jj = showJj;
    v.tax = priceVisible(csHs, priceKind);
    v.discount = isTrue(csJhzk) && showJj;
    v.shelf = isTrue(csCs012);
    v.acceptance = isTrue(csCs007);
    return v;
}

void setupLineGrid(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis)
{
    NumberFormat je, jeFoot, sl, slFoot;
    setJeColumnFormat(je);
    setJeFooterFormat(jeFoot);
    setSlColumnFormat(sl);
    setSlFooterFormat(slFoot);
    for (int i = 0; i < n; ++i) {
        const LineColumn &c = cols[i];
        GridColumn &g = grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.fmt == LineFmt::Amount) applyColumnFormat(g, je);
        if (c.fmt == LineFmt::Qty) applyColumnFormat(g, sl);
        if (c.fmt == LineFmt::Rate) g.displayFormat = QStringLiteral("0.####");
        if (c.edit) g.editor = GridColumn::Editor::Number;
        if (c.footer) {
            g.footer = GridColumn::Summary::Sum;
            if (c.fmt == LineFmt::Qty) applyFooterFormat(g, slFoot);
            if (c.fmt == LineFmt::Amount) applyFooterFormat(g, jeFoot);
        }
        g.visible = vis.shows(c.vis);
    }
    grid->columnsChanged();
}

void applyLineVisibility(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis)
{
    for (int i = 0; i < n; ++i) grid->setColumnVisible(QString::fromLatin1(cols[i].field), vis.shows(cols[i].vis));
}

void bindLineEdits(DataGrid *grid, const LineColumn *cols, int n,
                   std::function<QString(qint64, const QString &, const QString &)> apply, std::function<void(qint64)> after)
{
    QHash<QString, QString> keys;
    for (int i = 0; i < n; ++i)
        if (cols[i].edit) keys.insert(QString::fromLatin1(cols[i].field), QString::fromLatin1(cols[i].edit));
    grid->setEditable(true);
    grid->setCellValidator([grid, keys, apply, after](int row, const GridColumn &col, QVariant &value) {
        const auto it = keys.find(col.field);
        if (it == keys.end()) return false;
        Dataset *ds = grid->dataset();
        const qint64 id = ds->valueAt(row, ds->fieldIndex(QStringLiteral("id"))).toLongLong();
        const QString refusal = apply(id, it.value(), value.toString());
        if (!refusal.isEmpty()) {
            Msg::info(refusal);
            return false;
        }
        // The dataset is reopened once the editor has let go of the cell.
        QTimer::singleShot(0, grid, [after, id] { after(id); });
        return false;
    });
}

void commitOpenCellEdit(QWidget *form)
{
    QWidget *w = QApplication::focusWidget();
    if (!w || !form->isAncestorOf(w)) return;
    for (QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(p);
        if (!view || w == view->viewport()) continue;
        view->setFocus(); // the editor loses the focus: its value is committed
        QApplication::processEvents();
        return;
    }
}
