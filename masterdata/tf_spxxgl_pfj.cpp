/*
 * Builds the batch wholesale-price dialog and, on save, has defineGoodsPrices set one price column
 * from another column times a ratio. The target and source combos do not carry field names: their
 * indexes select from kTargets and kSources, which list the same columns in the same order as the
 * captions. The range combo chooses between the class handed to the constructor and all products.
 * After the update, an open Q_Goods is reloaded so the list shows the new prices, and the dialog
 * closes as accepted.
 */
#include "masterdata/tf_spxxgl_pfj.h"
#include "masterdata/product_editor.h"
#include "base/numbers.h"
#include "masterdata/products.h"
#include "ui/dataset.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Kept in the order of comTarget's captions. For example, index 5, 零售价, maps to g_lsj. A caption
// added, removed or moved must change here too, or the wrong column is written.
const QStringList kTargets{"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_sj"};
// Kept in the order of comSource's captions. For example, index 7, 预设进价, maps to g_jj and index 9,
// 成本均价, maps to g_pjjj.
const QStringList kSources{"g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj", "g_jj", "g_scjj", "g_pjjj"};
} // namespace

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(const QString &classSn, const QString &className, QWidget *parent)
    : HvForm(parent), m_classSn(classSn)
{
    setObjectName(QStringLiteral("F_Spxxgl_Pfj"));
    setWindowTitle(QStringLiteral("批量定义批发价"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lblClass = new QLabel(className, this);
    lblClass->setObjectName(QStringLiteral("lblClass"));
    form->addRow(QStringLiteral("当前类别："), lblClass);
    auto combo = [this](QComboBox *&c, const char *name, const QStringList &items) {
        c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        // A preselected first item keeps currentIndex at 0 or above, so the index lookups in
        // btnOKClick always fall inside the lists.
        c->setCurrentIndex(0);
    };
    combo(comTarget, "comTarget", {"一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价", "零售价", "预设售价"});
    combo(comSource, "comSource", {"预设售价", "一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价", "零售价", "预设进价",
                                   "上次进价", "成本均价"});
    combo(comRange, "comRange", {"当前类别", "全部商品"});
    form->addRow(QStringLiteral("批发价级别："), comTarget);
    form->addRow(QStringLiteral("批发价="), comSource);
    tRatio = new QLineEdit(QStringLiteral("1.0000"), this);
    tRatio->setObjectName(QStringLiteral("tRatio"));
    numberOnly(tRatio, 4);
    form->addRow(QStringLiteral("X "), tRatio);
    form->addRow(QString(), new QLabel(QStringLiteral("批发价=预设售价 X 0.xxxx 的格式"), this));
    form->addRow(QStringLiteral("批发价定义范围："), comRange);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Pfj::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pfj::btnOKClick()
{
    // The ratio text is converted with 0 as the fallback value. comRange index 0 (当前类别) passes
    // false and 1 (全部商品) passes true. m_classSn is passed in both cases.
    defineGoodsPrices(kTargets[comTarget->currentIndex()], kSources[comSource->currentIndex()], strToFloatDef(tRatio->text(), 0),
                      m_classSn, comRange->currentIndex() != 0);
    // The shared product list is reloaded only if it is open, so this dialog never opens it.
    Dataset &goods = dmSet(QStringLiteral("Q_Goods"));
    if (goods.isActive()) goods.refresh();
    accept();
}
