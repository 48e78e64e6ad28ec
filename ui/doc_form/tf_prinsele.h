#pragma once
// The print-style picker ("选择打印单据样式"): which template a sales document
// ("spxs") or a purchase receipt ("cgjh") prints with. A click changes the
// login state's template at once (spxsFr3 / cgjhFr3); "确定(F5)" confirms.
#include "ui/form.h"

class QRadioButton;

class TF_PrinSele : public HvForm {
    Q_OBJECT
public:
    // kind: "spxs" or "cgjh".
    explicit TF_PrinSele(const QString &kind, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    // True when closed with the button "确定(F5)".
    bool confirmed() const { return m_confirmed; }

    QRadioButton *rPrin1, *rPrin2, *rPrin3;
    QPushButton *btnOK, *btnExit;

private:
    QString &templ() const;
    QString m_kind;
    bool m_confirmed = false;
};
