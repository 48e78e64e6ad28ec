/*
 * Shared base for the ledger summary and movement detail windows. The constructor lays out one
 * page with period, warehouse list, class box, key box and an exact-search check; ledgerFilter
 * reads them into a LedgerFilter, resetFilters sets them back on activation, and printPage prints
 * the page's grid. A code set by setProductKey is turned by the next resetFilters into an exact
 * search and then forgotten.
 */
#include "reports/ledger_query_form.h"
#include "masterdata/class_tree.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

QCheckBox *namedCheckBox(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

LedgerQueryForm::LedgerQueryForm(const QString &caption, const QString &datasetName, const char *gridName,
                                 const QueryColumn *cols, int colCount, QWidget *parent)
    : QueryForm(parent), rows(datasetName)
{
    setWindowTitle(caption);
    resize(1100, 620);
    Page &p = addPage("cxTab1", caption, gridName, rows, cols, colCount);
    period = addPeriod(p, "tdate1", "tdate2", "btnMenu", QStringLiteral("查询日期："));
    comCk = addWarehouseList(p, "comCk", AllWarehouses::Always, QStringLiteral("仓库："));
    tsplb = &addClassBox(p, "tsplb", QStringLiteral("商品类别："));
    setClassSource(queryClassSource(this));
    tkey = addKeyBox(p, "tkey", QStringLiteral("商品相关信息："));
    chkJq = addCheck("chkJq", QStringLiteral("精确查询"));
}

QCheckBox *LedgerQueryForm::addCheck(const char *name, const QString &text)
{
    // Checks go on page 0's filter row, so page 0 must exist; the constructor adds it before
    // chkJq.
    QCheckBox *c = namedCheckBox(page(0).widget, name, text);
    page(0).filters->addWidget(c);
    return c;
}

LedgerFilter LedgerQueryForm::ledgerFilter() const
{
    LedgerFilter f;
    const DateRange r = period.range();
    f.from = r.from;
    // until is the exclusive end of the chosen range, so the filter is from inclusive and until
    // exclusive.
    f.until = r.endExclusive();
    const QString ck = comCk->currentKey();
    // The key "-1" is passed on as an empty warehouse rather than as a code.
    f.warehouse = ck == QLatin1String("-1") ? QString() : ck;
    f.classCode = tsplb->chosen.sn;
    f.key = tkey->text();
    f.exact = chkJq->isChecked();
    return f;
}

bool LedgerQueryForm::resetFilters()
{
    tkey->clear();
    chkJq->setChecked(false);
    // A handed code is used once: it fills the key, forces exact search, and is cleared so the
    // next activation starts blank.
    const bool handed = !m_passKey.isEmpty();
    if (handed) {
        tkey->setText(m_passKey);
        chkJq->setChecked(true);
        m_passKey.clear();
    }
    period.resetToThisMonth();
    fillWarehouses(*comCk, AllWarehouses::Always);
    return handed;
}

void LedgerQueryForm::printPage(const QString &templateFile, const QString &dataset)
{
    ListPrint print;
    print.templateFile = templateFile;
    print.datasets = {{dataset, page(0).grid}};
    print.period = &period;
    print.ckName = comCk->currentText();
    printList(print);
}
