/*
 * Shows one product's six stored sale prices and returns the one picked. FormActivate reads them
 * from jxc_goods into m_prices and the read-only edits. A click on a level's button, or a double
 * click on its edit, calls choose with that level. The edits' double clicks reach choose through
 * the form's event filter. choose stores the price and accepts. ask runs the dialog modally and
 * returns chosen, which stays empty when the dialog is rejected.
 */
#include "sales/tf_price.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Button captions by level, in the same order as the g_sj to g_sj5 columns read in FormActivate.
const char *const kCaptions[6] = {"0.预设售价", "1.一级批发价", "2.二级批发价", "3.三级批发价", "4.四级批发价", "5.五级批发价"};
}

TF_Price::TF_Price(const QString &gSn, QWidget *parent) : HvForm(parent), m_gSn(gSn)
{
    setObjectName(QStringLiteral("F_Price"));
    setWindowTitle(QStringLiteral("商品售价选择"));
    auto *lay = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    gsn = new QLabel(this);
    gsn->setObjectName(QStringLiteral("gsn"));
    head->addWidget(gsn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    gname = new QLabel(this);
    gname->setObjectName(QStringLiteral("gname"));
    head->addWidget(gname, 1, 1);
    lay->addLayout(head);
    auto *body = new QHBoxLayout;
    auto *grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        // Level 0 has no suffix, so the names run tspsj, tspsj1 to tspsj5 and btnSpsj, btnSpsj1 to
        // btnSpsj5.
        const QString suffix = i == 0 ? QString() : QString::number(i);
        tspsj[i] = new QLineEdit(this);
        tspsj[i]->setObjectName(QStringLiteral("tspsj") + suffix);
        tspsj[i]->setReadOnly(true);
        tspsj[i]->setAlignment(Qt::AlignRight);
        // Needed so eventFilter sees double clicks on the read-only price edits.
        tspsj[i]->installEventFilter(this);
        btnSpsj[i] = new QPushButton(QString::fromUtf8(kCaptions[i]), this);
        btnSpsj[i]->setObjectName(QStringLiteral("btnSpsj") + suffix);
        grid->addWidget(tspsj[i], i, 0);
        grid->addWidget(btnSpsj[i], i, 1);
        connect(btnSpsj[i], &QPushButton::clicked, this, [this, i] { choose(i); });
    }
    body->addLayout(grid);
    auto *hint = new QLabel(QStringLiteral("双击价格或点\n击对应的按钮\n选择价格"), this);
    body->addWidget(hint);
    lay->addLayout(body);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btnCancel = addButton(this, row, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Price::FormActivate()
{
    const ResultSet g = openSelect(QStringLiteral("select g_sn,g_name,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5 from jxc_goods where g_sn=?"), {m_gSn});
    gsn->setText(m_gSn);
    gname->setText(g.isEmpty() ? QString() : g.text(0, 1));
    for (int i = 0; i < 6; ++i) {
        // Columns 2 to 7 are g_sj to g_sj5; for example level 3 reads column 5, g_sj3. When no
        // product row is found, every price is 0.
        m_prices[i] = g.isEmpty() ? 0 : g.num(0, 2 + i);
        // Only the shown text is rounded to csXsws places; m_prices keeps the stored value, and
        // that value is what choose returns.
        tspsj[i]->setText(numText(roundN(m_prices[i], csXsws)));
    }
}

void TF_Price::choose(int level)
{
    // A level outside 0 to 5 is ignored, and the dialog stays open.
    if (level < 0 || level > 5) return;
    m_chosen = m_prices[level];
    accept();
}

bool TF_Price::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 6; ++i)
            if (o == tspsj[i]) {
                choose(i);
                // Returning true consumes the double click after the choice.
                return true;
            }
    return HvForm::eventFilter(o, e);
}

std::optional<double> TF_Price::ask(const QString &gSn, QWidget *parent)
{
    TF_Price dlg(gSn, parent);
    dlg.showModal();
    return dlg.chosen();
}
