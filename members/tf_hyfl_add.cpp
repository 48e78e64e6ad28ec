/*
 * Shows a form for a member level (name, discount and a points range) and stores it through the
 * members functions. Without m_hlSn the save adds a level; a subclass that sets m_hlSn and m_seen
 * turns the same save into a modify. A refusal text from either call is shown and keeps the form
 * open, except a row-changed refusal, which closes it.
 */
#include "members/tf_hyfl_add.h"
#include "members/card_settings.h"
#include "books/row_stamp.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_Hyfl_Add::TF_Hyfl_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Hyfl_Add"));
    setWindowTitle(QStringLiteral("增加会员等级"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // A validator is attached only when a pattern is given, so the name takes any text up to 32
    // characters; the discount takes at most three digits and two decimals, such as 0.8, and the
    // points fields take up to nine digits.
    auto edit = [this](const char *name, const QString &pattern, int len) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(len);
        if (!pattern.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        return e;
    };
    tname = edit("tname", {}, 32);
    tzk = edit("tzk", QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,2})?"), 6);
    tjfxx = edit("tjfxx", QStringLiteral("[0-9]{0,9}"), 9);
    tjfsx = edit("tjfsx", QStringLiteral("[0-9]{0,9}"), 9);
    form->addRow(QStringLiteral("级别名称："), tname);
    form->addRow(QStringLiteral("级别折扣："), tzk);
    form->addRow(QString(), new QLabel(QStringLiteral("1表示无折扣，\r0.8表示八折"), this));
    form->addRow(QStringLiteral("积分下限："), tjfxx);
    form->addRow(QStringLiteral("积分上限："), tjfsx);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // The discount and both points bounds start at 1; the hint row says 1 means no discount.
    tzk->setText(QStringLiteral("1"));
    tjfxx->setText(QStringLiteral("1"));
    tjfsx->setText(QStringLiteral("1"));
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyfl_Add::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyfl_Add::btnSaveClick()
{
    members::LevelInput in;
    in.name = tname->text();
    in.discount = tzk->text();
    // An empty points field becomes 0 through toLongLong; the range itself is judged by addLevel
    // or modifyLevel.
    in.lower = tjfxx->text().toLongLong();
    in.upper = tjfsx->text().toLongLong();
    const QString refusal = m_hlSn.isEmpty() ? members::addLevel(in) : members::modifyLevel(m_hlSn, in, m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    // Accepted only on an empty refusal, so a caller can read Accepted as a stored level.
    accept();
}
