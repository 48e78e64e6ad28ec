/*
 * Builds the till's key-setting dialog: one read-only editor per function from
 * pos::keyFunctions(), two label/editor pairs to a row, each watched by this form's event filter.
 * FormActivate fills the editors with the stored key names and disables them. The start button
 * enables them, and from then on a key released in an editor is turned into a code and stored at
 * once through pos::saveKey. "确定" only records that the till must refresh its key legend.
 */
#include "pos/tf_pos_key.h"
#include "books/formats.h"
#include "pos/pos_keys.h"
#include "ui/msg_box.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Editor object names are taken by index, so keyFunctions() must give at most these twelve
// entries, in matching order.
const char *const kEditorNames[] = {"tfk", "txgzk", "txgsl", "tsc", "tqq", "txzhy", "tqx", "tgd", "tjg", "tlltp", "tsj", "tswzp"};
}

TF_PosKey::TF_PosKey(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_PosKey"));
    setWindowTitle(QStringLiteral("快捷键设置"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const QStringList &fns = pos::keyFunctions();
    for (int i = 0; i < fns.size(); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(kEditorNames[i]));
        e->setReadOnly(true);
        e->installEventFilter(this);
        editors.insert(fns[i], e);
        // Function i goes in row i/2, its label at column 0 or 2 and its editor just after; for
        // example i=3 lands in row 1, columns 2 and 3.
        grid->addWidget(new QLabel(fns[i], this), i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    lay->addLayout(grid);
    lay->addWidget(new QLabel(QStringLiteral("快捷键不能设置成数字键或字母键，请选用各功能键！\r(默认F5为“付款”的快捷键，上下方向键为选择记录键！)"),
                              this));
    auto *bar = new QHBoxLayout;
    QPushButton *start = addButton(this, bar, "btnStart", QStringLiteral("单击该按钮开始设置快捷键"));
    bar->addStretch();
    QPushButton *save = addButton(this, bar, "btnSave", QStringLiteral("确定"));
    QPushButton *exit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(start, &QPushButton::clicked, this, &TF_PosKey::btnStartClick);
    connect(save, &QPushButton::clicked, this, [this] {
        m_refresh = true;
        accept();
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_PosKey::FormActivate()
{
    for (auto it = editors.constBegin(); it != editors.constEnd(); ++it) {
        it.value()->setText(posKeyName(it.key()));
        // Editors stay disabled until the start button is clicked, so keys pressed before then are
        // not stored.
        it.value()->setEnabled(false);
    }
}

void TF_PosKey::btnStartClick()
{
    for (QLineEdit *e : editors) e->setEnabled(true);
}

void TF_PosKey::saveValue(QLineEdit *editor, const QString &function, int code)
{
    QString shown;
    // A non-empty result is the reason the key was refused; it is shown and the editor keeps its
    // old text.
    const QString refusal = pos::saveKey(function, code, &shown);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!shown.isEmpty()) editor->setText(shown);
}

bool TF_PosKey::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyRelease) {
        auto *edit = qobject_cast<QLineEdit *>(o);
        // Only enabled editors react, that is only after btnStartClick.
        if (edit && edit->isEnabled()) {
            const QString fn = editors.key(edit);
            if (!fn.isEmpty()) {
                // A key with no code (0) is not stored, but the release is still swallowed like
                // every release in a known editor, so the line edit never handles it.
                const int code = pos::codeOfQtKey(static_cast<QKeyEvent *>(e)->key());
                if (code != 0) saveValue(edit, fn, code);
                return true;
            }
        }
    }
    return HvForm::eventFilter(o, e);
}
