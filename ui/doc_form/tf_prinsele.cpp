/*
 * Shows a three-option print-style picker whose captions and template files come from one of two
 * static tables, chosen by the kind. A click writes the chosen file straight into the login
 * state's template string for that kind. FormActivate fills an empty template with the first style
 * and checks the matching button. Only a click on "确定(F5)" sets confirmed; F5 and Esc both close
 * with a reject.
 */
#include "ui/doc_form/tf_prinsele.h"
#include "books/login_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
struct Style {
    const char *caption;
    const char *file;
};
const Style kSpxs[] = {{"销售单", "spxs.fr3"}, {"销售单(不含售价)", "spxs4.fr3"}, {"销售单(含零售价)", "spxs2.fr3"}};
// The purchase table's third entry is empty: its button is still built, with a blank caption, and
// FormActivate hides it.
const Style kCgjh[] = {{"采购进货单", "cgjh.fr3"}, {"采购进货单(无进价)", "cgjh2.fr3"}, {"", ""}};
} // namespace

TF_PrinSele::TF_PrinSele(const QString &kind, QWidget *parent) : HvForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("F_PrinSele"));
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("请选择需要的单据样式："), this));
    QRadioButton **buttons[] = {&rPrin1, &rPrin2, &rPrin3};
    const Style *styles = m_kind == QLatin1String("spxs") ? kSpxs : kCgjh;
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(styles[i].caption), this);
        b->setObjectName(QStringLiteral("rPrin%1").arg(i + 1));
        // Exclusivity is kept by hand in the click handler, so FormActivate can leave all three
        // unchecked when the stored template matches no style.
        b->setAutoExclusive(false);
        lay->addWidget(b);
        *buttons[i] = b;
        const QString file = QString::fromLatin1(styles[i].file);
        connect(b, &QRadioButton::clicked, this, [this, b, file] {
            templ() = file;
            for (QRadioButton *o : {rPrin1, rPrin2, rPrin3}) o->setChecked(o == b);
        });
    }
    auto *row = new QHBoxLayout;
    btnOK = addButton(this, row, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, row, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    // The keys only close; the button confirms.
    unbindKey(Qt::Key_F5);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_confirmed = true;
        accept();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

QString &TF_PrinSele::templ() const { return m_kind == QLatin1String("spxs") ? spxsFr3 : cgjhFr3; }

void TF_PrinSele::FormActivate()
{
    const bool sales = m_kind == QLatin1String("spxs");
    rPrin3->setVisible(sales);
    const Style *styles = sales ? kSpxs : kCgjh;
    if (templ().isEmpty()) templ() = QString::fromLatin1(styles[0].file);
    QRadioButton *bs[] = {rPrin1, rPrin2, rPrin3};
    // Example: kind "spxs" with the template "spxs2.fr3" checks rPrin3 alone.
    for (int i = 0; i < 3; ++i) bs[i]->setChecked(bs[i]->isVisibleTo(this) && templ() == QLatin1String(styles[i].file));
}

void TF_PrinSele::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F5) {
        key = 0;
        reject();
    }
}
