#pragma once
#include "masterdata/product_editor.h"

// "增加商品". Argument: the opener's mode ("spxxgl" from the list: stays
// open for the next product; "cgjh", "cgjhsh", "spxs", "spxssh" from the
// documents: closes after the save) and optionally the id of a product to
// copy. Result (result()): the new code in the picker modes, else "".
class TF_Spxxgl_Add : public ProductEditor {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Add(const QString &pickMode = QStringLiteral("spxxgl"), qlonglong copyId = -1, QWidget *parent = nullptr);
    void FormShow() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void reset();
    void btnSaveClick();
    void tewmEntered();
    QString result() const { return m_result; }

protected:
    QString dwMode(bool modify) const override;
    QString productCode() const override { return QStringLiteral("-1"); }

private:
    void proposeCode();
    QString m_pickMode;
    qlonglong m_copyId;
    QString m_result;
};
