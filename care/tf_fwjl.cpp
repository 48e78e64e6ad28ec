#include "care/tf_fwjl.h"
#include "care/tf_fwjl_sele.h"
#include "care/tf_yhjl.h"
#include "base/clock.h"
#include "books/combos.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QFrame>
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
    if (GridColumn *c = gridJh->column(QStringLiteral("kc_sl"))) c->caption = QStringLiteral("销售数量");
    if (GridColumn *c = gridGoods2->column(QStringLiteral("kc_sl"))) c->caption = QStringLiteral("销售数量");
    gridJh->columnsChanged();
    gridGoods2->columnsChanged();

    auto *kh = new QHBoxLayout;
    kh->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    tkh = new QLineEdit(this);
    tkh->setObjectName(QStringLiteral("tkh"));
    tkh->setMaxLength(32);
    kh->addWidget(tkh, 1);
    btnSeleGhs = addButton(this, kh, "btnSeleGhs", QStringLiteral("..."));
    contextLayout->addLayout(kh);

    RzPanel_Kh2 = new QFrame(this);
    RzPanel_Kh2->setObjectName(QStringLiteral("RzPanel_Kh2"));
    RzPanel_Kh2->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(RzPanel_Kh2);
    gridKh = new DataGrid(RzPanel_Kh2);
    gridKh->setObjectName(QStringLiteral("gridKh"));
    gridKh->setDataset(&m_khxx);
    gridKh->addColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70);
    gridKh->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160);
    gridKh->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    gridKh->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 90);
    gridKh->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160);
    gridKh->columnsChanged();
    panel->addWidget(gridKh);
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    // F5 and Esc keep their meaning for the form while the panel is shown.
    btnOK2 = addButton(RzPanel_Kh2, pb, "btnOK2", QStringLiteral("确定"));
    btnExit2 = addButton(RzPanel_Kh2, pb, "btnExit2", QStringLiteral("退出"));
    panel->addLayout(pb);
    RzPanel_Kh2->setMinimumHeight(220);
    RzPanel_Kh2->hide();
    leftTopLayout->addWidget(RzPanel_Kh2);

    int row = 0;
    dateCg = new QDateEdit(this);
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
    connect(tkh, &QLineEdit::textEdited, this, [this] {
        showCustomerPanel();
        filterCustomers();
    });
    connect(btnOK2, &QPushButton::clicked, this, &TF_Fwjl::btnOK2Click);
    connect(gridKh, &DataGrid::rowDoubleClicked, this, [this](int) { btnOK2Click(); });
    connect(btnExit2, &QPushButton::clicked, RzPanel_Kh2, &QWidget::hide);
}

TF_Fwjl::~TF_Fwjl() { delete gridKh; }

void TF_Fwjl::activateContext()
{
    RzPanel_Kh2->hide();
    fillCareWorkers(*comAzg);
    dateCg->setDate(sysToday());
    tfwnr->clear();
    tcljg->clear();
    m_khSn = defaultKhSn();
    tkh->setText(defaultKhName());
    tkh->setEnabled(true);
    btnSeleGhs->setEnabled(true);
    m_khxx.setTable(QStringLiteral("jxc_khxx"));
    m_khxx.open(QStringLiteral("select k.*,t.kt_name as ktname from jxc_khxx k left join jxc_khtype t on t.kt_sn=k.kt_sn "
                               "where coalesce(k.kh_forbid,0)=0 order by k.id"));
    gridKh->setFilter(RowFilter());
}

void TF_Fwjl::showCustomerPanel() { RzPanel_Kh2->show(); }

void TF_Fwjl::filterCustomers()
{
    gridKh->setFilter(RowFilter::containsAny({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                              QStringLiteral("kh_tele"), QStringLiteral("kh_address")},
                                             tkh->text().trimmed()));
}

void TF_Fwjl::btnOK2Click()
{
    if (gridKh->rowCount() == 0 || m_khxx.currentRow() < 0) return;
    m_khSn = m_khxx.text(QStringLiteral("kh_sn"));
    tkh->setText(m_khxx.text(QStringLiteral("kh_name")));
    RzPanel_Kh2->hide();
    reloadBatches();
}

void TF_Fwjl::loadBatches(Dataset &q, const std::optional<QString> &gcSn) { openSoldBatches(q, m_khSn, gcSn); }

std::optional<double> TF_Fwjl::askQty(const CareBatch &b, bool modi, double start)
{
    // A cart line keeps no sold quantity: the dialog shows none when a line is changed.
    const std::optional<double> sold = modi ? std::nullopt : std::optional<double>(visibleBatches().num(QStringLiteral("kc_sl")));
    return TF_Fwjl_Sele::ask(modi ? TF_Fwjl_Sele::Mode::Modi : TF_Fwjl_Sele::Mode::Add, b, sold, start, this);
}

QString TF_Fwjl::saveRefusal() { return serviceRefusal(cart(), tfwnr->toPlainText(), tcljg->toPlainText()); }

void TF_Fwjl::storeRecords()
{
    saveService(cart(), {dateCg->date().toString(QStringLiteral("yyyy-MM-dd")), tfwnr->toPlainText(), tcljg->toPlainText(),
                         m_khSn, comAzg->currentText()});
}

void TF_Fwjl::clearAfterSave()
{
    tfwnr->clear();
    tcljg->clear();
}

void TF_Fwjl::setContextLocked(bool locked)
{
    tkh->setEnabled(!locked);
    btnSeleGhs->setEnabled(!locked);
}

void TF_Fwjl::FormClose()
{
    CareRecordForm::FormClose();
    m_khxx.close();
}
