/*
 * Builds the maintenance record entry form on CareRecordForm. The batches listed are those in
 * stock in the warehouse chosen in comCk, and changing the warehouse reloads them unless
 * activateContext is refilling the box. The form supplies the quantity dialog, the check and the
 * write of the cart, and it locks only the warehouse while lines are held. The file also holds the
 * worker box helpers and the text length limit that the service forms and the correction dialogs
 * use as well.
 */
#include "care/tf_yhjl.h"
#include "ui/date_box.h"
#include "care/tf_yhjl_sele.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

TF_Yhjl *F_Yhjl = nullptr;

void fillCareWorkers(KeyedCombo &combo)
{
    combo.clear();
    const ResultSet rs = openSelect(QStringLiteral("select az_name,az_sn from jxc_azg order by id"));
    for (int r = 0; r < rs.rowCount(); ++r) combo.addKeyed(rs.text(r, 0), rs.text(r, 1));
    // The first worker is selected, or nothing when jxc_azg is empty.
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

// An exact text match wins. An empty name clears the selection. Any other name is added with an
// empty key and selected, so a record whose worker was since removed from jxc_azg still shows that
// name, with an empty currentKey().
void selectCareWorker(KeyedCombo &combo, const QString &name)
{
    if (combo.selectText(name)) return;
    if (name.isEmpty()) {
        combo.setCurrentIndex(-1);
        return;
    }
    combo.addKeyed(name, QString());
    combo.selectText(name);
}

void limitTextLength(QTextEdit *edit, int max)
{
    // Every change is checked. If 250 characters are pasted, the first 200 stay and the cursor
    // moves to the end.
    QObject::connect(edit, &QTextEdit::textChanged, edit, [edit, max] {
        const QString t = edit->toPlainText();
        if (t.size() <= max) return;
        // The blocker stops setPlainText from firing textChanged again and running this check a
        // second time.
        const QSignalBlocker block(edit);
        edit->setPlainText(t.left(max));
        edit->moveCursor(QTextCursor::End);
    });
}

TF_Yhjl::TF_Yhjl(QWidget *parent) : CareRecordForm(parent)
{
    setObjectName(QStringLiteral("F_Yhjl"));
    setWindowTitle(QStringLiteral("医疗器械养护记录"));
    setQtyCaption(QStringLiteral("养护数量"));

    auto *ck = new QHBoxLayout;
    ck->addWidget(new QLabel(QStringLiteral("养护仓库："), this));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    ck->addWidget(comCk, 1);
    contextLayout->addLayout(ck);

    int row = 0;
    // row is captured by reference, so each add lands on the row current at the call. col is the
    // label column, and the widget fills the next span columns.
    auto add = [this, &row](const QString &label, QWidget *w, int col = 0, int span = 1) {
        fieldsLayout->addWidget(new QLabel(label, this), row, col);
        fieldsLayout->addWidget(w, row, col + 1, 1, span);
    };
    dateCg = new DateBox(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comAzg = new KeyedCombo(this);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    add(QStringLiteral("养护日期："), dateCg);
    add(QStringLiteral("养护人员："), comAzg, 2);
    ++row;
    auto line = [this](const char *name, int max) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(max);
        return e;
    };
    twd = line("twd", 16);
    tsd = line("tsd", 16);
    add(QStringLiteral("温度："), twd);
    add(QStringLiteral("湿度："), tsd, 2);
    ++row;
    twgzl = line("twgzl", 64);
    add(QStringLiteral("外观质量："), twgzl, 0, 3);
    ++row;
    tcsjg = new QTextEdit(this);
    tcsjg->setObjectName(QStringLiteral("tcsjg"));
    tcsjg->setAcceptRichText(false);
    tcsjg->setMaximumHeight(70);
    limitTextLength(tcsjg, 200);
    add(QStringLiteral("测试结果："), tcsjg, 0, 3);
    ++row;
    // The hint goes under the wide fields in column 1, the column where the editors start.
    fieldsLayout->addWidget(new QLabel(QStringLiteral("不超过200字"), this), row, 1);

    // The batches follow the warehouse, but not while activateContext is filling the box.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading) reloadBatches();
    });
}

void TF_Yhjl::activateContext()
{
    // Raised for the whole refill, because clearing and adding items fires currentIndexChanged on
    // the warehouse box.
    m_loading = true;
    comCk->clear();
    const ResultSet rs = careWarehouses();
    for (int r = 0; r < rs.rowCount(); ++r) comCk->addKeyed(rs.text(r, 0), rs.text(r, 1));
    // The default warehouse is chosen by its name, else the first one. An empty list selects
    // nothing.
    if (!comCk->selectText(defaultCkName()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    comCk->setEnabled(true);
    fillCareWorkers(*comAzg);
    dateCg->setDate(sysToday());
    twd->clear();
    tsd->clear();
    twgzl->clear();
    tcsjg->clear();
    m_loading = false;
}

// The key of the current warehouse picks the stock batches. gcSn is passed through unchanged.
void TF_Yhjl::loadBatches(Dataset &q, const std::optional<QString> &gcSn) { openStockBatches(q, comCk->currentKey(), gcSn); }

std::optional<double> TF_Yhjl::askQty(const CareBatch &b, bool modi, double start)
{
    // The warehouse key goes with the batch so that the dialog can show that warehouse's stock.
    return TF_Yhjl_Sele::ask(modi ? TF_Yhjl_Sele::Mode::Modi : TF_Yhjl_Sele::Mode::Add, comCk->currentKey(), b, start, this);
}

QString TF_Yhjl::saveRefusal() { return maintenanceRefusal(cart(), twgzl->text(), tcsjg->toPlainText()); }

void TF_Yhjl::storeRecords()
{
    // The warehouse key is saved with each record, along with the worker's shown name and key.
    saveMaintenance(cart(), {dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), twgzl->text(), twd->text(), tsd->text(),
                             tcsjg->toPlainText(), comCk->currentKey(), comAzg->currentText(), comAzg->currentKey()});
}

void TF_Yhjl::clearAfterSave()
{
    twd->clear();
    tsd->clear();
    twgzl->clear();
    tcsjg->clear();
}

// Only the warehouse is frozen while the cart holds lines. Date, worker and findings stay
// editable.
void TF_Yhjl::setContextLocked(bool locked) { comCk->setEnabled(!locked); }
