/*
 * Builds the after-sales service entry form on CareRecordForm. The batches listed are those sold
 * to one customer, chosen through a PartnerList panel over m_khxx. Choosing a customer sets m_khSn
 * and m_khName and reloads the batches. The base form then calls askQty to put lines into the
 * cart, saveRefusal to check them and storeRecords to write them. While the cart holds lines,
 * setContextLocked freezes the customer, so every line belongs to the same customer.
 */
#include "care/tf_fwjl.h"
#include "ui/date_box.h"
#include "books/doc_kinds.h"
#include "care/tf_fwjl_sele.h"
#include "care/tf_yhjl.h"
#include "base/clock.h"
#include "books/combos.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TF_Fwjl *F_Fwjl = nullptr;

TF_Fwjl::TF_Fwjl(QWidget *parent) : CareRecordForm(parent)
{
    setObjectName(QStringLiteral("F_Fwjl"));
    setWindowTitle(QStringLiteral("售后服务管理"));
    setQtyCaption(QStringLiteral("服务数量"));
    // The base grids label kc_sl with the quantity of this form. Here it is the quantity sold, and
    // a grid without that column is left as it is.
    if (GridColumn *c = gridJh->column(QStringLiteral("kc_sl"))) c->caption = QStringLiteral("销售数量");
    if (GridColumn *c = gridGoods2->column(QStringLiteral("kc_sl"))) c->caption = QStringLiteral("销售数量");
    // The grids pick up the changed captions only when told their columns changed.
    gridJh->columnsChanged();
    gridGoods2->columnsChanged();

    auto *kh = new QHBoxLayout;
    kh->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    tkh = new QLineEdit(this);
    tkh->setObjectName(QStringLiteral("tkh"));
    // The customer name box takes at most 32 characters.
    tkh->setMaxLength(32);
    kh->addWidget(tkh, 1);
    btnSeleGhs = addButton(this, kh, "btnSeleGhs", QStringLiteral("..."));
    contextLayout->addLayout(kh);

    // The form's own keys keep their meaning while the list shows.
    RzPanel_Kh2 = new PartnerList(this, PartnerKind::Customer, m_khxx,
                                  {"RzPanel_Kh2", "gridKh", "btnOK2", QStringLiteral("确定"), "btnExit2", QStringLiteral("退出")});
    // The panel sits in the top left layout and stays hidden until it is asked for.
    RzPanel_Kh2->setMinimumHeight(220);
    gridKh = RzPanel_Kh2->grid;
    btnOK2 = RzPanel_Kh2->btnOK;
    btnExit2 = RzPanel_Kh2->btnClose;
    leftTopLayout->addWidget(RzPanel_Kh2);

    int row = 0;
    dateCg = new DateBox(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comAzg = new KeyedCombo(this);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    fieldsLayout->addWidget(new QLabel(QStringLiteral("服务日期："), this), row, 0);
    fieldsLayout->addWidget(dateCg, row, 1);
    fieldsLayout->addWidget(new QLabel(QStringLiteral("服务人员："), this), row, 2);
    fieldsLayout->addWidget(comAzg, row, 3);
    ++row;
    auto text = [this](const char *name) {
        auto *e = new QTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setAcceptRichText(false);
        e->setMaximumHeight(70);
        limitTextLength(e, 200);
        return e;
    };
    tfwnr = text("tfwnr");
    tcljg = text("tcljg");
    fieldsLayout->addWidget(new QLabel(QStringLiteral("服务内容："), this), row, 0);
    fieldsLayout->addWidget(tfwnr, row, 1, 1, 3);
    ++row;
    fieldsLayout->addWidget(new QLabel(QStringLiteral("处理结果："), this), row, 0);
    fieldsLayout->addWidget(tcljg, row, 1, 1, 3);

    connect(btnSeleGhs, &QPushButton::clicked, this, &TF_Fwjl::showCustomerPanel);
    // textEdited fires only for typing, not for setText, so setting the chosen name below does not
    // reopen or refilter the panel.
    connect(tkh, &QLineEdit::textEdited, this, [this] {
        showCustomerPanel();
        RzPanel_Kh2->filter(tkh->text().trimmed());
    });
    // A chosen customer becomes the customer of the lines, and the batch list is reloaded to show
    // what was sold to that customer.
    connect(RzPanel_Kh2, &PartnerList::chosen, this, [this](const QString &sn, const QString &name) {
        m_khSn = sn;
        m_khName = name;
        tkh->setText(name);
        reloadBatches();
    });
}

// The customer list goes before the rows it shows.
TF_Fwjl::~TF_Fwjl() { delete RzPanel_Kh2; }

void TF_Fwjl::activateContext()
{
    // Each activation starts with the panel closed and the fields reset to today and empty text.
    RzPanel_Kh2->hide();
    fillCareWorkers(*comAzg);
    dateCg->setDate(sysToday());
    tfwnr->clear();
    tcljg->clear();
    // The default customer is taken over, so batches can be listed before anyone is chosen.
    m_khSn = defaultKhSn();
    m_khName = defaultKhName();
    tkh->setText(m_khName);
    tkh->setEnabled(true);
    btnSeleGhs->setEnabled(true);
    // The panel is filled with every customer, and typing narrows it from there.
    RzPanel_Kh2->loadAll();
}

void TF_Fwjl::showCustomerPanel() { RzPanel_Kh2->show(); }

// Batches are read with the current customer code. A customer set only by typing, and never
// chosen, does not change which batches are read.
void TF_Fwjl::loadBatches(Dataset &q, const std::optional<QString> &gcSn) { openSoldBatches(q, m_khSn, gcSn); }

std::optional<double> TF_Fwjl::askQty(const CareBatch &b, bool modi, double start)
{
    // A cart line keeps no sold quantity: the dialog shows none when a line is changed.
    const std::optional<double> sold = modi ? std::nullopt : std::optional<double>(visibleBatches().num(QStringLiteral("kc_sl")));
    // The same dialog serves both adding a line and changing one. Mode tells it which, and start
    // is the quantity it opens with.
    return TF_Fwjl_Sele::ask(modi ? TF_Fwjl_Sele::Mode::Modi : TF_Fwjl_Sele::Mode::Add, b, sold, start, this);
}

QString TF_Fwjl::saveRefusal() { return serviceRefusal(cart(), tfwnr->toPlainText(), tcljg->toPlainText()); }

void TF_Fwjl::storeRecords()
{
    // The date goes out as a yyyy-MM-dd string. The customer code and worker key go with the shown
    // worker name.
    saveService(cart(), {dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), tfwnr->toPlainText(), tcljg->toPlainText(),
                         m_khSn, comAzg->currentText(), comAzg->currentKey()});
}

void TF_Fwjl::clearAfterSave()
{
    tfwnr->clear();
    tcljg->clear();
}

void TF_Fwjl::setContextLocked(bool locked)
{
    // Locking disables the name box and the select button together, and unlocking enables both
    // again.
    tkh->setEnabled(!locked);
    btnSeleGhs->setEnabled(!locked);
    // A panel left open must not choose another customer for the lines either.
    RzPanel_Kh2->setEnabled(!locked);
    // Only locking hides the panel and puts the name back. Unlocking leaves the text as it is.
    if (locked) {
        RzPanel_Kh2->hide();
        // A name typed but not chosen is not the customer of the lines: show whose they are.
        tkh->setText(m_khName);
    }
}

void TF_Fwjl::FormClose()
{
    // The base form closes first, then the customer dataset this form owns.
    CareRecordForm::FormClose();
    m_khxx.close();
}
